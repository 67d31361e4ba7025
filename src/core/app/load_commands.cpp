#include "app/load_commands.h"

#include <algorithm>

#include "app/command_progress.h"
#include "app/download_commands.h"
#include "app/frame_intake.h"
#include "app/kind_advice.h"
#include "app/limit_commands.h"
#include "app/open_error.h"
#include "app/orbit_commands.h"
#include "downloads/catalogue_file.h"
#include "input/continuum_reader.h"
#include "input/kiss_file_reader.h"
#include "input/satnogs_reader.h"
#include "text/ascii_case.h"
#include "text/program_info.h"
#include "view/downloads_view.h"

namespace morvik {

namespace {

std::string FileName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// "1 record", "2 records".
std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What a load that read files brought: "pass.kss loaded: ..." for one file, "3 files loaded: ..."
// for several, with the counts after the load.
std::string LoadedText(const std::vector<std::string>& read, const SessionState& state) {
  const std::string& only = read.front();
  std::string text = read.size() == 1 ? FileName(only) + " loaded: "
                                      : std::to_string(read.size()) + " files loaded: ";
  text += Counted(state.decoder.Records().RecordCount(), "record", "records") + ", ";
  text += Counted(state.decoder.BeaconLog().LineCount(), "beacon line", "beacon lines") + ", ";
  const FileCatalogue& catalogue = state.fragments.Catalogue();
  text += Counted(static_cast<std::int64_t>(catalogue.Entries().size()), "file announced",
                  "files announced");
  // The load started the catalogue over: every ID announced more than once was, in this load.
  const std::string mixed = MixedFilesStatusText(catalogue, catalogue.IdsOfSeveralFiles());
  if (!mixed.empty()) text += "; " + mixed;
  return text;
}

// What a load starts over. Both kinds forget the records (and with them the dump), the
// catalogue, the missing fragments and the alarms. A KISS load also forgets the stored fragments
// and the file fragments and empties ValueBoxes 0 to 33; a SatNOGS load keeps the fragments but
// starts the beacon log over and empties BadLinesLabel.
enum class LoadKind { kKiss, kSatnogs };

void StartLoad(LoadKind kind, SessionState& state) {
  state.archive.ForgetLoad();
  state.decoder.ForgetRecords();
  state.fragments.ClearCatalogue();
  state.reassembly.ForgetMissingFragments();
  ClearAlarms(state);
  ClearOrbitTrack(state);
  if (kind == LoadKind::kKiss) {
    state.fragments.ClearStore();
    state.reassembly.ForgetFileFragments();
    state.presenter.StartKissLoad();
  } else {
    state.decoder.ClearBeaconLog();
    state.presenter.StartSatnogsLoad();
  }
  state.presenter.ShowDownloads(state.fragments, state.reassembly);
}

// The files read become the recent files, their folder the one the dialogs start in.
void RememberOpened(const std::vector<std::string>& read, SessionState& state) {
  if (!state.inputs.remembersOpenedFiles || read.empty()) return;
  const std::string& first = read.front();
  const std::size_t slash = first.rfind('/');
  if (slash != std::string::npos)
    state.settings.lastFolder = first.substr(0, slash == 0 ? 1 : slash);
  AddRecentFiles(read, state.settings.recentFiles);
  // Losing the list costs a convenience only; the load itself went well.
  (void)RememberOpenedFiles(state.paths.ConfIni(), state.settings);
  state.presenter.ShowRecentFiles(state.settings.recentFiles);
}

// What the window's title names after a load that read files.
std::string RecordingName(const std::vector<std::string>& read) {
  return read.size() == 1 ? FileName(read.front()) : std::to_string(read.size()) + " files";
}

// The end of a KISS or SatNOGS load, whichever files it could read: the preview taken again, the
// alarms of the new records; and when any file was read, what was loaded, the window's title and
// (files, not the archive) the recent files.
void FinishLoad(const std::vector<std::string>& read, SessionState& state, bool files = true) {
  RetakePreview(state);
  UpdateAlarms(state);
  state.presenter.ShowLogs();
  if (read.empty()) return;
  state.presenter.ShowStatus(LoadedText(read, state));
  state.presenter.ShowRecording(RecordingName(read));
  if (files) RememberOpened(read, state);
}

// A file that gave nothing, or mostly nothing, of the kind it was opened as: a box says what it
// looks like and which menu item reads it. False when it looks like nothing else either.
bool SayWhatItLooksLike(const std::string& gave, const std::string& path, InputKind openedAs,
                        const Seams& seams) {
  const std::optional<std::string> looksLike = LooksLikeText(path, openedAs);
  if (!looksLike) return false;
  seams.messages.Show(kApplicationTitle, gave + "; " + *looksLike, MessageIcon::kInformation);
  return true;
}

// The lines of a Continuum file that gave no sample: a file that gave none or mostly none says
// what it looks like; otherwise the lines are counted.
void ReportLinesNotCharted(const std::string& path, const ContinuumRead& read, const Seams& seams) {
  const std::int64_t notContinuum = read.skipped + read.notText;
  if (notContinuum == 0) return;
  if (read.merged == 0 &&
      SayWhatItLooksLike(path + " holds no Continuum lines", path, InputKind::kContinuum, seams))
    return;
  if (read.merged < notContinuum &&
      SayWhatItLooksLike(path + " holds mostly lines that are not Continuum lines (" +
                             std::to_string(notContinuum) + " of " +
                             std::to_string(notContinuum + read.merged) + ")",
                         path, InputKind::kContinuum, seams))
    return;
  std::string text;
  if (read.skipped > 0) {
    text = std::to_string(read.skipped) + (read.skipped == 1 ? " line" : " lines") + " of " + path +
           " had fewer than two fields and " + (read.skipped == 1 ? "was" : "were") + " skipped.";
  }
  if (read.notText > 0) {
    if (!text.empty()) text += '\n';
    text += std::to_string(read.notText) + (read.notText == 1 ? " line" : " lines") + " of " +
            path + " held bytes that are not text and " + (read.notText == 1 ? "was" : "were") +
            " not charted.";
  }
  seams.messages.Show(kApplicationTitle, text, MessageIcon::kInformation);
}

// files.txt after a file or the frames of a load; a box names it when it cannot be written.
void WriteFilesTxt(const std::string& loaded, SessionState& state, const Seams& seams) {
  const std::string filesTxt = state.paths.FilesTxt();
  if (const auto error = WriteCatalogueFile(state.fragments.Catalogue(), filesTxt)) {
    ShowOpenErrors(seams.messages,
                   {{loaded, IoError{error->number, filesTxt + ": " + error->description}}});
  }
}

// A file read in full or in part; false when it could not be opened.
bool ReadKissFileAndShowIt(const std::string& path, SessionState& state, const Seams& seams,
                           FrameIntake& frames, CommandProgress& progress) {
  state.presenter.SetBusy(true);
  state.presenter.SetProgressVisible(true);
  state.decoder.ForgetTimestamp();
  const ReadProblems problems = ReadKissFile(path, frames, progress);
  progress.ShowDecoded();
  ShowOpenErrors(seams.messages, problems);
  WriteFilesTxt(path, state, seams);
  UpdateOrbitTrack(state);
  state.presenter.EndKissFile(state.decoder.Records());
  return FileWasRead(problems);
}

bool ReadSatnogsFileAndShowIt(const std::string& path, SessionState& state, const Seams& seams,
                              SatnogsTally& tally, FrameIntake& frames, CommandProgress& progress) {
  state.presenter.SetBusy(true);
  state.decoder.ForgetFrameLength();
  const ReadProblems problems = ReadSatnogsCsv(path, frames, tally, progress);
  progress.ShowDecoded();
  ShowOpenErrors(seams.messages, problems);
  UpdateOrbitTrack(state);
  state.presenter.EndSatnogsFile(state.decoder.Records());
  return FileWasRead(problems);
}

// The files the open dialog gave; none when it was cancelled or failed.
std::vector<std::string> Choose(std::string_view title, std::string_view filter, bool several,
                                std::string_view readable, const SessionState& state,
                                const Seams& seams) {
  FileChoice choice =
      seams.dialogs.ChooseFiles({filter, several, title, readable, state.settings.lastFolder});
  if (choice.outcome != FileChoice::Outcome::kChosen) return {};
  return std::move(choice.paths);
}

}  // namespace

std::vector<std::string> SortedIgnoringCase(std::vector<std::string> paths) {
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return LessIgnoringCase(a, b);
  });
  return paths;
}

void LoadKissFiles(std::vector<std::string> paths, SessionState& state, const Seams& seams) {
  if (paths.empty()) return;
  StartLoad(LoadKind::kKiss, state);
  FrameIntake frames(state.decoder, state.fragments);
  CommandProgress progress(state, seams.events);
  progress.Follow(frames);
  state.inputs.inputFileList = SortedIgnoringCase(std::move(paths));
  std::vector<std::string> read;
  for (const std::string& path : std::vector<std::string>(state.inputs.inputFileList)) {
    state.inputs.currentInputFile = path;
    progress.LetPendingEventsRun();
    const std::int64_t framesBefore = frames.FramesTaken();
    if (ReadKissFileAndShowIt(path, state, seams, frames, progress)) {
      read.push_back(path);
      if (frames.FramesTaken() == framesBefore)
        SayWhatItLooksLike(path + " holds no KISS frames", path, InputKind::kKiss, seams);
    }
  }
  state.inputs.telemetryInputFile = state.inputs.currentInputFile;
  FinishLoad(read, state);
}

bool LoadKissFrames(const KissFramesLoad& load, SessionState& state, const Seams& seams) {
  StartLoad(LoadKind::kKiss, state);
  FrameIntake frames(state.decoder, state.fragments);
  CommandProgress progress(state, seams.events);
  progress.Follow(frames);
  state.inputs.inputFileList = {load.source};
  state.inputs.currentInputFile = load.source;
  progress.LetPendingEventsRun();
  state.presenter.SetBusy(true);
  state.presenter.SetProgressVisible(true);
  state.decoder.ForgetTimestamp();
  const bool fed = load.feed(frames, progress);
  progress.ShowDecoded();
  WriteFilesTxt(load.source, state, seams);
  UpdateOrbitTrack(state);
  state.presenter.EndKissFile(state.decoder.Records());
  state.inputs.telemetryInputFile = load.exportsAfter;
  FinishLoad(fed ? std::vector<std::string>{load.shownAs} : std::vector<std::string>{}, state,
             false);
  return fed;
}

FilesWritten LoadSatnogsFiles(std::vector<std::string> paths, SessionState& state,
                              const Seams& seams) {
  if (paths.empty()) return FilesWritten::kAll;
  StartLoad(LoadKind::kSatnogs, state);

  // bad_lines.txt is written only as far as it can be; the tally is shown either way.
  const std::string badLinesPath = state.paths.BadLinesTxt();
  OutputFile badLines(badLinesPath);
  SatnogsTally tally;
  std::optional<IoError> badLinesError = badLines.Open();
  if (!badLinesError) tally.badLines = &badLines;
  FrameIntake frames(state.decoder, state.fragments);
  CommandProgress progress(state, seams.events);
  progress.Follow(frames);
  progress.Follow(tally);
  state.inputs.inputFileList = SortedIgnoringCase(std::move(paths));
  std::vector<std::string> read;
  for (const std::string& path : std::vector<std::string>(state.inputs.inputFileList)) {
    state.inputs.currentInputFile = path;
    progress.LetPendingEventsRun();
    const std::int64_t framesBefore = frames.FramesTaken();
    const std::int64_t linesBefore = tally.total;
    if (ReadSatnogsFileAndShowIt(path, state, seams, tally, frames, progress)) {
      read.push_back(path);
      const std::int64_t accepted = frames.FramesTaken() - framesBefore;
      const std::int64_t lines = tally.total - linesBefore;
      if (accepted == 0) {
        SayWhatItLooksLike(path + " holds no SatNOGS lines of Morvik-1", path, InputKind::kSatnogs,
                           seams);
      } else if (accepted * 2 < lines) {
        SayWhatItLooksLike(path + " holds mostly lines that are not SatNOGS lines of Morvik-1 (" +
                               std::to_string(lines - accepted) + " of " + std::to_string(lines) +
                               ")",
                           path, InputKind::kSatnogs, seams);
      }
    }
  }
  state.inputs.telemetryInputFile = state.inputs.currentInputFile;
  FinishLoad(read, state);
  if (tally.badLines != nullptr) badLinesError = badLines.Commit();
  if (!badLinesError) return FilesWritten::kAll;
  state.presenter.ShowStatus(CannotWriteText(badLinesPath, badLinesError->description));
  return FilesWritten::kNotAll;
}

void LoadCaptureFile(const std::string& path, bool written, SessionState& state,
                     const Seams& seams) {
  if (written) {
    LoadKissFiles({path}, state, seams);
    return;
  }
  // The window as after a load of an empty capture, with no record shown.
  StartLoad(LoadKind::kKiss, state);
  state.presenter.EndKissFile(state.decoder.Records());
  FinishLoad({}, state);
  state.inputs.inputFileList = {path};
  state.inputs.currentInputFile = path;
  state.inputs.telemetryInputFile = path;
}

void ReadContinuumFile(const std::string& path, SessionState& state, const Seams& seams) {
  state.inputs.currentInputFile = path;
  state.presenter.ShowStatus(path);
  if (path.empty()) return;

  CommandProgress progress(state, seams.events);
  progress.SetVisible(true);
  const ContinuumRead read =
      morvik::ReadContinuumFile(path, state.signalSamples, state.numberFormat, progress);
  if (read.error) {
    ShowOpenErrors(seams.messages, {{path, *read.error}});
  } else {
    ReportLinesNotCharted(path, read, seams);
  }
  progress.SetVisible(false);
  if (!read.error) RememberOpened({path}, state);
  state.presenter.ShowSignalChart(state.signalSamples, state.decoder.Records());
}

void ChooseKissFiles(SessionState& state, const Seams& seams) {
  LoadKissFiles(Choose("Open Kiss File", kKissDialogFilter, true, kKissReadable, state, seams),
                state, seams);
}

FilesWritten ChooseSatnogsFiles(SessionState& state, const Seams& seams) {
  return LoadSatnogsFiles(
      Choose("Open SatNOGS CSV", kSatnogsDialogFilter, true, kSatnogsReadable, state, seams), state,
      seams);
}

void ChooseContinuumFile(SessionState& state, const Seams& seams) {
  const std::vector<std::string> chosen =
      Choose("Open Continuum file", kContinuumDialogFilter, false, {}, state, seams);
  ReadContinuumFile(chosen.empty() ? std::string() : chosen.front(), state, seams);
}

}  // namespace morvik
