#include "app/archive_commands.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <variant>

#include "app/archive_provenance.h"
#include "app/command_progress.h"
#include "app/load_commands.h"
#include "archive/file_import.h"
#include "archive/frames_read_ahead.h"
#include "archive/reception_time.h"
#include "archive/satellite_frames.h"
#include "decoding/timestamp_frame.h"
#include "export/analysis_exports.h"
#include "export/export_target.h"
#include "io/output_file.h"
#include "orbit/look_angles.h"
#include "orbit/passes.h"
#include "text/hex_text.h"
#include "view/archive_lines.h"

namespace morvik {

namespace {

// Receptions asked for at a time when they are written out.
constexpr std::size_t kReceptionsAtATime = 4096;
constexpr std::string_view kReceptionsHeader = "record,time,station,source,frame";
constexpr std::string_view kLineEnd = "\r\n";

std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

bool IsThere(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() !=
         std::filesystem::file_type::not_found;
}

std::string OwnStation(const SessionState& state) {
  const std::string& callsign = state.settings.station.callsign;
  return callsign.empty() ? std::string(kLocalStation) : callsign;
}

// Opens the archive (making it when it is not there); what the opening said, and why there is
// none, for the user.
std::vector<std::string> OpenArchive(ArchiveInSession& session) {
  ArchiveOptions options;
  options.path = session.path;
  options.mergeMilliseconds = session.mergeMilliseconds;
  // WAL recovers the archive by itself after a crash; reading it through is worth its second
  // only after an end that was not clean (killed, a power cut, a damaged page met in use).
  options.checkWhenOpened = false;
  ArchiveOpening opening = Archive::Open(options);
  session.archive = std::move(opening.archive);
  session.problem = std::move(opening.problem);
  std::vector<std::string> said = std::move(opening.notices);
  if (session.problem) said.push_back(session.problem->text);
  return said;
}

// A page found damaged: the archive is opened again at once, which checks it and renames it
// aside, and a new one starts.
std::vector<std::string> AfterProblem(ArchiveInSession& session, const ArchiveProblem& problem) {
  if (problem.kind != ArchiveProblem::Kind::kDamaged) return {};
  session.archive.reset();
  session.problem.reset();
  // The frames of the records shown were those of the archive renamed aside.
  session.recordFrames.clear();
  session.passes.clear();
  return OpenArchive(session);
}

void SayNotices(const std::vector<std::string>& notices, const Seams& seams) {
  if (!notices.empty())
    seams.messages.Show(kArchiveTitle, Joined(notices), MessageIcon::kInformation);
}

// The archive to read from: opened first when it is there. Otherwise an error box says why there
// is none, and nullptr.
Archive* ArchiveToRead(SessionState& state, const Seams& seams) {
  ArchiveInSession& session = state.archive;
  if (!session.archive && !session.problem) {
    if (!IsThere(session.path)) {
      seams.messages.Show(kArchiveTitle,
                          "there is no archive " + session.path +
                              " yet: import recordings into it (File, \"Archive\", \"Import "
                              "files...\") or connect to a TNC",
                          MessageIcon::kError);
      return nullptr;
    }
    SayNotices(OpenArchive(session), seams);
  }
  if (session.archive) return session.archive.get();
  seams.messages.Show(kArchiveTitle, session.problem->text, MessageIcon::kError);
  return nullptr;
}

// The archive to write to: made when it is not there; another program that wrote it before may
// have ended since (again: the archive is opened anew). Why none can be written otherwise.
std::variant<Archive*, std::string> WritableArchive(ArchiveInSession& session,
                                                    std::vector<std::string>& notices, bool again) {
  if (again && session.archive && session.archive->ReadOnly()) {
    session.archive.reset();
    session.problem.reset();
  }
  if (!session.archive && !session.problem) notices = OpenArchive(session);
  if (!session.archive) return session.problem->text;
  if (session.archive->ReadOnly()) {
    return "the archive " + std::string(kArchiveFileName) +
           " is written by another program on this folder";
  }
  return session.archive.get();
}

// Each frame as a KISS capture gives it: a timestamp frame of its time (with its milliseconds
// when it was received to the millisecond), then the frame after a KISS command byte.
class ArchivedFrameFeed {
 public:
  ArchivedFrameFeed(FrameSink& sink, const RecordStore& records,
                    std::vector<std::int64_t>& recordFrames)
      : sink_(sink), records_(records), recordFrames_(recordFrames) {}

  void Take(const ArchivedFrame& frame) {
    const std::int64_t milliseconds = frame.time.milliseconds;
    const std::int64_t second = FloorDivide(milliseconds, 1000);
    if (second != second_) WriteSecond(second);
    std::size_t length = secondLength_;
    if (frame.time.precise && length + 4 <= time_.size()) {
      const std::int64_t fraction = milliseconds - second * 1000;
      time_[length++] = '.';
      time_[length++] = static_cast<char>('0' + fraction / 100);
      time_[length++] = static_cast<char>('0' + fraction / 10 % 10);
      time_[length++] = static_cast<char>('0' + fraction % 10);
    }
    const TimestampFrame stamp{TimestampText(std::string_view(time_.data(), length))};
    sink_.TakeFrame({FrameOrigin::kKiss, stamp.Bytes(), {}, false});

    // What a KISS frame holds of an AX.25 frame: the frame buffer after the command byte.
    constexpr std::size_t kMostAx25 = kFrameBufferSize - 1;
    const auto ax25 = frame.ax25.first(std::min(frame.ax25.size(), kMostAx25));
    if (ax25.size() < frame.ax25.size()) ++cut_;
    kiss_.resize(1 + ax25.size());
    kiss_[0] = 0;
    std::copy(ax25.begin(), ax25.end(), kiss_.begin() + 1);
    const std::int64_t before = records_.RecordCount();
    sink_.TakeFrame({FrameOrigin::kKiss, kiss_, {}, false});
    if (records_.RecordCount() > before) recordFrames_.push_back(frame.id);
    ++taken_;
  }

  std::int64_t Taken() const { return taken_; }
  std::int64_t Cut() const { return cut_; }

 private:
  static std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    return value / by - (value % by < 0 ? 1 : 0);
  }

  // "YYYY-MM-DD HH:MM:SS" of second: the day written once a day, the time of day by hand, as a
  // year of frames has a second of its own for every frame.
  void WriteSecond(std::int64_t second) {
    constexpr std::int64_t kDay = 86'400;
    const std::int64_t day = FloorDivide(second, kDay);
    second_ = second;
    if (day != day_ || secondLength_ != kStampLength) {
      day_ = day;
      const TimestampText text = UtcTimeText(second);
      secondLength_ = text.Size();
      std::copy_n(text.View().data(), secondLength_, time_.begin());
      return;
    }
    const std::int64_t ofDay = second - day * kDay;
    const auto two = [this](std::size_t at, std::int64_t value) {
      time_[at] = static_cast<char>('0' + value / 10);
      time_[at + 1] = static_cast<char>('0' + value % 10);
    };
    two(11, ofDay / 3600);
    two(14, ofDay / 60 % 60);
    two(17, ofDay % 60);
  }

  static constexpr std::size_t kStampLength = 19;  // YYYY-MM-DD HH:MM:SS
  FrameSink& sink_;
  const RecordStore& records_;
  std::vector<std::int64_t>& recordFrames_;
  std::int64_t second_ = INT64_MIN;
  std::int64_t day_ = INT64_MIN;
  std::array<char, TimestampText::kCapacity> time_{};  // the second's text, then the fraction
  std::size_t secondLength_ = 0;
  std::vector<std::uint8_t> kiss_;
  std::int64_t taken_ = 0;
  std::int64_t cut_ = 0;
};

struct SpanLoad {
  std::int64_t from = INT64_MIN;
  std::int64_t to = INT64_MAX;
  std::int64_t expectedFrames = 0;  // for the progress
  std::string exportsAfter;         // a name in the program folder
  std::string shownAs;
};

// The frames of [from, to], loaded; false, with an error box, when the archive failed.
bool LoadSpan(Archive& archive, const SpanLoad& span, SessionState& state, const Seams& seams) {
  std::optional<ArchiveProblem> problem;
  std::int64_t cut = 0;
  KissFramesLoad load;
  load.source = archive.Path();
  load.exportsAfter = state.paths.InProgramFolder(span.exportsAfter);
  load.shownAs = span.shownAs;
  load.feed = [&](FrameSink& sink, WorkProgress& progress) {
    // After the load's start forgot the records of the load before.
    state.archive.loaded = true;
    ArchivedFrameFeed feed(sink, state.decoder.Records(), state.archive.recordFrames);
    progress.SetMaximum(span.expectedFrames);
    progress.SetValue(0);
    // The table is read on a thread of its own while the frames read before are decoded here.
    FramesReadAhead ahead(archive, span.from, span.to);
    for (auto frames = ahead.Next(); !frames.empty(); frames = ahead.Next()) {
      for (const ArchivedFrame& frame : frames) feed.Take(frame);
      progress.SetValue(feed.Taken());
      progress.LetPendingEventsRun();
    }
    problem = ahead.Problem();
    cut = feed.Cut();
    return !problem;
  };
  const bool loaded = LoadKissFrames(load, state, seams);
  if (cut > 0) {
    state.presenter.ShowStatus(state.presenter.Window().status.statusLine + "; " +
                               Counted(cut, "frame", "frames") + " longer than " +
                               std::to_string(kFrameBufferSize - 1) + " bytes cut to them");
  }
  if (problem) {
    std::vector<std::string> said{problem->text + "; what was read before it is shown"};
    const auto notices = AfterProblem(state.archive, *problem);
    said.insert(said.end(), notices.begin(), notices.end());
    seams.messages.Show(kArchiveTitle, Joined(said), MessageIcon::kError);
  }
  ShowArchive(state);
  return loaded;
}

// The passes of the archive, oldest first; none, with an error box, when it failed.
std::optional<std::vector<ArchivePass>> PassesOf(Archive& archive, SessionState& state,
                                                 const Seams& seams) {
  auto passes = archive.Passes();
  if (auto* problem = std::get_if<ArchiveProblem>(&passes)) {
    std::vector<std::string> said{problem->text};
    const auto notices = AfterProblem(state.archive, *problem);
    said.insert(said.end(), notices.begin(), notices.end());
    seams.messages.Show(kArchiveTitle, Joined(said), MessageIcon::kError);
    ShowArchive(state);
    return std::nullopt;
  }
  return std::move(std::get<std::vector<ArchivePass>>(passes));
}

// The list the window and the state show, newest first, kept when it was listed before.
void KeepPasses(std::vector<ArchivePass> oldestFirst, ArchiveInSession& session) {
  std::reverse(oldestFirst.begin(), oldestFirst.end());
  session.passes = std::move(oldestFirst);
  session.passElevations.clear();
}

// The highest elevation over the station of each pass the archive lists, from the passes the
// orbit finds about its frames' span; none without elements or a station position.
std::vector<std::optional<double>> PassElevations(const std::vector<ArchivePass>& passes,
                                                  const SessionState& state) {
  std::vector<std::optional<double>> elevations(passes.size());
  const ElementsInUse* inUse = state.satellite.InUse();
  const std::optional<GroundStation> station = GroundStationOf(state.settings.station);
  if (inUse == nullptr || !station) return elevations;
  const StationHorizon horizon(*station);
  // Frames are heard while the satellite is up: an orbital pass overlaps the frames' span, and a
  // margin finds it when the station's clock is a little off.
  constexpr double kMargin = 15 * 60;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const double start = static_cast<double>(passes[i].startMilliseconds) / 1000;
    const double end = static_cast<double>(passes[i].endMilliseconds) / 1000;
    const PassList found = FindPasses(inUse->propagator, horizon, start - kMargin, end + kMargin);
    for (const Pass& pass : found.passes) {
      if (pass.rise > end + kMargin || pass.set < start - kMargin) continue;
      if (!elevations[i] || pass.highestElevation > *elevations[i])
        elevations[i] = pass.highestElevation;
    }
  }
  return elevations;
}

void RefreshListedPasses(SessionState& state) {
  ArchiveInSession& session = state.archive;
  if (!session.passesListed || !session.archive) return;
  auto passes = session.archive->Passes();
  if (auto* list = std::get_if<std::vector<ArchivePass>>(&passes)) KeepPasses(*list, session);
}

std::string KindText(ArchiveFileKind kind) {
  switch (kind) {
    case ArchiveFileKind::kKiss:
      return "KISS capture";
    case ArchiveFileKind::kSatnogsCsv:
      return "SatNOGS export";
    case ArchiveFileKind::kSatnogsJson:
      return "SatNOGS telemetry as JSON";
  }
  return {};
}

std::string StationText(ArchiveFileKind kind, const ArchiveImportOptions& options) {
  if (options.station) return *options.station;
  switch (kind) {
    case ArchiveFileKind::kKiss:
      return options.ownStation;
    case ArchiveFileKind::kSatnogsCsv:
      return std::string(kSatnogsStation);
    case ArchiveFileKind::kSatnogsJson:
      return "their observers";
  }
  return {};
}

// What the Import box says of one file.
std::string ReportText(const FileImportReport& report, const ArchiveImportOptions& options) {
  const std::string& path = report.path;
  if (report.alreadyImported) return path + ": imported before; nothing was added";
  if (!report.kind) {
    if (report.refused) return path + ": " + *report.refused + "; nothing was imported";
    const std::string why =
        report.readProblems.empty() ? std::string() : report.readProblems.front().error.description;
    return path + ": cannot be read: " + why;
  }
  std::string text = path + " (" + KindText(*report.kind) + ", heard by " +
                     StationText(*report.kind, options) + ")";
  if (report.refused) return text + ": " + *report.refused;
  if (!report.readProblems.empty() && !report.readProblems.front().opened)
    return text + ": cannot be read: " + report.readProblems.front().error.description;
  text += ": " + Counted(report.frames, "frame", "frames") + " of Morvik-1 read; " +
          Counted(report.added.frames, "new frame", "new frames") + " and " +
          Counted(report.added.receptions, "new reception", "new receptions") + " added";
  if (report.otherFrames > 0)
    text += "; " + Counted(report.otherFrames, "frame", "frames") + " not of Morvik-1 left out";
  if (report.withoutTime > 0) {
    text += "; " + Counted(report.withoutTime, "frame", "frames") +
            " before the first time in the file left out";
  }
  for (const std::string& note : report.notes) text += "; " + note;
  for (const ReadProblem& problem : report.readProblems) {
    // Frames cut to the frame buffer leave the file read to its end.
    if (problem.error.number == EMSGSIZE) {
      text += "; " + problem.error.description;
    } else {
      text += "; reading it failed: " + problem.error.description;
    }
  }
  if (report.problem) text += "; " + report.problem->text;
  if (!report.Complete()) text += "; importing the file again completes it";
  return text;
}

// What the archive says of the live link's frames goes after what the StatusLine says of them
// (the capture, the records), in place of what it said there before.
constexpr std::string_view kLiveNote = "archive: ";

void SayOfLiveFrames(const std::string& note, SessionState& state) {
  std::string text = state.presenter.Window().status.statusLine;
  if (text.rfind(kLiveNote, 0) == 0) {
    text.clear();
  } else if (const std::size_t earlier = text.find("; " + std::string(kLiveNote));
             earlier != std::string::npos) {
    text.erase(earlier);
  }
  if (!text.empty()) text += "; ";
  state.presenter.ShowStatus(text + std::string(kLiveNote) + note);
}

// Frames of the live link were not archived.
void SayLiveNotArchived(std::int64_t count, const std::string& why, SessionState& state) {
  ArchiveInSession& session = state.archive;
  session.liveNotArchived += count;
  session.liveNotArchivedUnsaid += count;
  session.lastProblem = why;
  SayOfLiveFrames(Counted(session.liveNotArchivedUnsaid, "frame", "frames") +
                      " of the link not archived (" + why + ")",
                  state);
}

std::string SpanShownAs(const UtcSpan& span) {
  if (!span.fromMilliseconds && !span.toMilliseconds) return "archive: all frames";
  if (!span.toMilliseconds) return "archive: from " + PassStartText(*span.fromMilliseconds);
  if (!span.fromMilliseconds) return "archive: up to " + PassStartText(*span.toMilliseconds);
  return "archive: " + PassStartText(*span.fromMilliseconds) + " to " +
         PassStartText(*span.toMilliseconds);
}

}  // namespace

void StartArchive(SessionState& state, const Seams& seams) {
  ArchiveInSession& session = state.archive;
  session.path = state.paths.InProgramFolder(kArchiveFileName);
  session.mergeMilliseconds = state.settings.mergeSeconds * 1000;
  if (IsThere(session.path)) SayNotices(OpenArchive(session), seams);
  ShowArchive(state);
}

void ImportFiles(const std::vector<std::string>& paths, const std::optional<std::string>& station,
                 SessionState& state, const Seams& seams) {
  if (paths.empty()) return;
  std::vector<std::string> notices;
  const auto writable = WritableArchive(state.archive, notices, true);
  SayNotices(notices, seams);
  if (const auto* why = std::get_if<std::string>(&writable)) {
    seams.messages.Show(kImportTitle, "Nothing was imported: " + *why, MessageIcon::kError);
    ShowArchive(state);
    return;
  }
  Archive& archive = *std::get<Archive*>(writable);

  ArchiveImportOptions options;
  options.ownStation = OwnStation(state);
  options.station = station;
  CommandProgress progress(state, seams.events);
  state.presenter.SetBusy(true);
  progress.SetVisible(true);
  std::vector<std::string> lines;
  bool whole = true;
  ArchiveAdded added;
  std::vector<std::string> afterProblem;
  for (const std::string& path : paths) {
    progress.LetPendingEventsRun();
    const FileImportReport report = ImportFile(archive, path, options, progress);
    lines.push_back(ReportText(report, options));
    whole = whole && report.Complete();
    added.frames += report.added.frames;
    added.receptions += report.added.receptions;
    if (report.problem && report.problem->kind == ArchiveProblem::Kind::kDamaged) {
      afterProblem = AfterProblem(state.archive, *report.problem);
      break;
    }
  }
  progress.SetVisible(false);
  state.presenter.SetBusy(false);
  lines.insert(lines.end(), afterProblem.begin(), afterProblem.end());
  seams.messages.Show(kImportTitle, Joined(lines),
                      whole ? MessageIcon::kInformation : MessageIcon::kError);
  state.presenter.ShowStatus("imported into " + std::string(kArchiveFileName) + ": " +
                             Counted(added.frames, "new frame", "new frames") + " and " +
                             Counted(added.receptions, "new reception", "new receptions"));
  if (whole) state.archive.lastProblem.clear();
  RefreshListedPasses(state);
  ShowArchive(state);
  state.presenter.ShowHeardBy(state.decoder.Records());
}

void ChooseImportFiles(SessionState& state, const Seams& seams) {
  FileChoice choice = seams.dialogs.ChooseFiles(
      {kImportDialogFilter, true, "Import files", kImportReadable, state.settings.lastFolder});
  if (choice.outcome != FileChoice::Outcome::kChosen) return;
  ImportFiles(choice.paths, std::nullopt, state, seams);
}

bool OpenArchiveSpan(const UtcSpan& span, SessionState& state, const Seams& seams) {
  Archive* const archive = ArchiveToRead(state, seams);
  if (archive == nullptr) {
    ShowArchive(state);
    return false;
  }
  const auto passes = PassesOf(*archive, state, seams);
  if (!passes) return false;
  SpanLoad load;
  load.from = span.fromMilliseconds.value_or(INT64_MIN);
  load.to = span.toMilliseconds.value_or(INT64_MAX);
  for (const ArchivePass& pass : *passes) {
    if (pass.endMilliseconds >= load.from && pass.startMilliseconds <= load.to)
      load.expectedFrames += pass.frames;
  }
  const std::string name = UtcSpanName(span);
  load.exportsAfter = "archive" + (name.empty() ? std::string() : "_" + name);
  load.shownAs = SpanShownAs(span);
  if (state.archive.passesListed) KeepPasses(*passes, state.archive);
  return LoadSpan(*archive, load, state, seams);
}

bool OpenArchivePass(std::int64_t number, SessionState& state, const Seams& seams) {
  Archive* const archive = ArchiveToRead(state, seams);
  if (archive == nullptr) {
    ShowArchive(state);
    return false;
  }
  const auto passes = PassesOf(*archive, state, seams);
  if (!passes) return false;
  if (state.archive.passesListed) KeepPasses(*passes, state.archive);
  const auto count = static_cast<std::int64_t>(passes->size());
  if (number < 1 || number > count) {
    seams.messages.Show(kArchiveTitle,
                        "there is no pass " + std::to_string(number) + ": the archive holds " +
                            Counted(count, "pass", "passes") + ", 1 the newest",
                        MessageIcon::kError);
    ShowArchive(state);
    return false;
  }
  const ArchivePass& pass = (*passes)[static_cast<std::size_t>(count - number)];
  SpanLoad load;
  load.from = pass.startMilliseconds;
  load.to = pass.endMilliseconds;
  load.expectedFrames = pass.frames;
  load.exportsAfter = "archive_pass_" + CompactUtcTime(pass.startMilliseconds);
  load.shownAs = "archive: pass of " + PassStartText(pass.startMilliseconds);
  return LoadSpan(*archive, load, state, seams);
}

void ListArchivePasses(SessionState& state, const Seams& seams) {
  ArchiveInSession& session = state.archive;
  session.passesListed = true;
  if (!session.archive && !session.problem && !IsThere(session.path)) {
    session.passes.clear();
    ShowArchive(state);
    return;
  }
  Archive* const archive = ArchiveToRead(state, seams);
  if (archive == nullptr) {
    session.passes.clear();
    ShowArchive(state);
    return;
  }
  if (auto passes = PassesOf(*archive, state, seams)) KeepPasses(std::move(*passes), session);
  ShowArchive(state);
}

FilesWritten WriteReceptions(SessionState& state) {
  const ArchiveInSession& session = state.archive;
  if (!session.loaded || !session.archive) {
    state.presenter.ShowStatus(
        "no records from the archive: the receptions are written of records opened from it");
    return FilesWritten::kNothing;
  }
  const RecordStore& records = state.decoder.Records();
  const ExportTarget target =
      ChooseExportTarget(state.inputs.telemetryInputFile, "_receptions.csv",
                         std::string(kReceptionsHeader) + std::string(kLineEnd));
  OutputFile file(target.name.path);
  std::optional<IoError> error = file.Open();
  if (!error) {
    std::string text(kReceptionsHeader);
    text += kLineEnd;
    const auto& frames = session.recordFrames;
    const std::int64_t count =
        std::min(static_cast<std::int64_t>(frames.size()), records.RecordCount());
    for (std::int64_t first = 0; first < count && !error;
         first += static_cast<std::int64_t>(kReceptionsAtATime)) {
      const std::size_t size =
          std::min<std::size_t>(kReceptionsAtATime, static_cast<std::size_t>(count - first));
      auto receptions = session.archive->ReceptionsOf(
          std::span(frames).subspan(static_cast<std::size_t>(first), size));
      if (auto* problem = std::get_if<ArchiveProblem>(&receptions)) {
        error = IoError{EIO, problem->text};
        break;
      }
      const auto& all = std::get<std::vector<std::vector<StoredReception>>>(receptions);
      for (std::size_t i = 0; i < size; ++i) {
        const std::int64_t n = first + static_cast<std::int64_t>(i) + 1;
        std::string hex;
        records.VisitFrame(
            n, [&hex](std::span<const std::uint8_t> piece) { AppendHexBytes(hex, piece); });
        for (const StoredReception& reception : all[i]) {
          text += std::to_string(n);
          text += ',';
          text += IsoReceptionTime(reception.time.milliseconds);
          text += ',';
          AppendCsvCell(text, reception.station);
          text += ',';
          AppendCsvCell(text, reception.source);
          text += ',';
          text += hex;
          text += kLineEnd;
        }
      }
      file.Write(text);
      text.clear();
    }
    file.Write(text);
    if (!error) error = file.Commit(target.replacesEarlierExport);
  }
  state.presenter.ShowStatus(error ? CannotWriteText(target.name.path, error->description)
                                   : WrittenText(target.name, state.inputs.telemetryInputFile));
  return error ? FilesWritten::kNotAll : FilesWritten::kAll;
}

void ArchiveLiveFrames(std::span<const ArrivedFrame> frames, SessionState& state) {
  const std::string station = OwnStation(state);
  std::vector<Reception> receptions;
  std::int64_t withoutTime = 0;
  for (const ArrivedFrame& frame : frames) {
    const auto ax25 = SatelliteAx25OfKiss(frame.bytes);
    if (ax25.empty()) continue;
    if (const auto time = ReadReceptionTime(frame.time.View())) {
      receptions.push_back({ax25, station, *time, state.link.url});
    } else {
      ++withoutTime;
    }
  }
  if (receptions.empty() && withoutTime == 0) return;
  ArchiveInSession& session = state.archive;
  std::vector<std::string> notices;
  const auto writable = WritableArchive(session, notices, false);
  if (!notices.empty()) state.presenter.ShowStatus(Joined(notices));
  const auto total = static_cast<std::int64_t>(receptions.size()) + withoutTime;
  if (const auto* why = std::get_if<std::string>(&writable)) {
    SayLiveNotArchived(total, *why, state);
    ShowArchive(state);
    return;
  }
  auto added = std::get<Archive*>(writable)->Add(receptions);
  if (auto* problem = std::get_if<ArchiveProblem>(&added)) {
    std::string why = problem->text;
    const auto reopened = AfterProblem(session, *problem);
    for (const std::string& notice : reopened) why += "; " + notice;
    SayLiveNotArchived(total, why, state);
  } else if (withoutTime > 0) {
    SayLiveNotArchived(withoutTime, "their time cannot be read", state);
  } else if (session.liveNotArchivedUnsaid > 0) {
    SayOfLiveFrames("the link's frames are archived again; " +
                        Counted(session.liveNotArchivedUnsaid, "frame was", "frames were") +
                        " not archived",
                    state);
    session.liveNotArchivedUnsaid = 0;
    session.lastProblem.clear();
  }
  ShowArchive(state);
  state.presenter.ShowHeardBy(state.decoder.Records());
}

void ShowArchive(SessionState& state) {
  ArchiveInSession& session = state.archive;
  ArchiveView view;
  view.path = session.path;
  view.passesListed = session.passesListed;
  if (session.archive) {
    view.readOnly = session.archive->ReadOnly();
    auto counts = session.archive->Counts();
    if (const auto* held = std::get_if<ArchiveCounts>(&counts)) {
      view.frames = held->frames;
      view.receptions = held->receptions;
      view.stations = held->stations;
    } else {
      view.problem = std::get<ArchiveProblem>(counts).text;
    }
  }
  if (session.problem) {
    view.problem = session.problem->text;
  } else if (!session.lastProblem.empty()) {
    view.problem = session.lastProblem;
    if (session.liveNotArchived > 0)
      view.problem +=
          " (" + Counted(session.liveNotArchived, "frame", "frames") + " of the link not archived)";
  }
  if (session.passElevations.size() != session.passes.size())
    session.passElevations = PassElevations(session.passes, state);
  for (std::size_t i = 0; i < session.passes.size(); ++i) {
    const ArchivePass& pass = session.passes[i];
    ArchivePassRow row;
    row.maxElevation = session.passElevations[i];
    row.startMilliseconds = pass.startMilliseconds;
    row.endMilliseconds = pass.endMilliseconds;
    row.frames = pass.frames;
    row.records = pass.records;
    row.stations = pass.stations;
    row.startTime = IsoReceptionTime(pass.startMilliseconds);
    row.endTime = IsoReceptionTime(pass.endMilliseconds);
    view.passes.push_back(std::move(row));
  }
  state.presenter.ShowArchive(std::move(view));
}

bool LoadedFromArchive(const SessionState& state) {
  return state.archive.loaded;
}

}  // namespace morvik
