/*
 * Runs the two load commands: ask for files, clear what the previous load left, then read the
 * chosen files one after another in sorted order. Clearing happens once, before the loop, so the
 * files of one choice add up to a single load. Both commands work on the shared SessionState, and
 * window events may run before each file.
 */
#include "input/load_commands.h"

#include <algorithm>

#include "input/kiss_file_reader.h"
#include "input/satnogs_reader.h"
#include "view/record_view.h"

namespace morvik {

namespace {

// The ruler names column 03 twice, so it ends with 77.
constexpr std::string_view kDumpRuler =
    " 01 02 03 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29"
    " 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59"
    " 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77";
constexpr std::size_t kDumpRuleLength = 238;
constexpr int kValueBoxesEmptiedByKissLoad = 34;  // ValueBoxes 0 to 33

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A to Z are folded. The comparison is on unsigned bytes, so bytes above 7F sort after the
// ASCII ones whether or not char is signed.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

// A choice confirmed without any path counts as none.
bool Chosen(const FileChoice& choice) {
  return choice.outcome == FileChoice::Outcome::kChosen && !choice.paths.empty();
}

}  // namespace

std::string TelemetryDumpHeader() {
  std::string header(kDumpRuler);
  header += "\r\n";
  header.append(kDumpRuleLength, '-');
  header += "\r\n";
  return header;
}

std::vector<std::string> SortedIgnoringCase(std::vector<std::string> paths) {
  // Stable, so names that differ only in case, such as "A.kss" and "a.kss", stay in the order they
  // were given.
  std::stable_sort(paths.begin(), paths.end(), LessIgnoringCase);
  return paths;
}

namespace {

// Takes the chosen files into InputFileList; the returned copy is what the command reads.
std::vector<std::string> TakeChoice(FileChoice& choice, SessionState& state) {
  state.inputs.inputFileList = SortedIgnoringCase(std::move(choice.paths));
  // A copy, so the loop over it is unaffected if the list in the state changes while events run.
  return state.inputs.inputFileList;
}

}  // namespace

void LoadKissFiles(SessionState& state, const Seams& seams) {
  FileChoice choice = seams.dialogs.ChooseFiles({kKissDialogFilter, true});
  // Must stay ahead of the clearing: a cancelled dialog leaves the loaded data as it was.
  if (!Chosen(choice)) return;

  state.fragments.fileCatalogue.Clear();
  state.fragments.fragmentStore.clear();
  state.reassembly.fileFragments.clear();
  state.reassembly.missingFragments.clear();
  InitChannelLabels(state.window.channels);
  for (int i = 0; i < kValueBoxesEmptiedByKissLoad; ++i)
    state.window.channels.valueBoxes[i].clear();
  state.records.Forget();
  state.window.telemetryDump.Reset(TelemetryDumpHeader());

  for (const std::string& path : TakeChoice(choice, state)) {
    // Set before the events run and the file is read; after the loop it names the last file in
    // sorted order, after which exports and snapshots are named.
    state.inputs.currentInputFile = path;
    seams.events.LetPendingEventsRun();
    ReadKissFile(path, state, seams);
  }
}

void LoadSatnogsFiles(SessionState& state, const Seams& seams) {
  FileChoice choice = seams.dialogs.ChooseFiles({kSatnogsDialogFilter, true});
  if (!Chosen(choice)) return;

  // Clears less than the KISS command: fragmentStore, fileFragments and the channel rows are not
  // reset here, while the beacon log and the bad lines label are.
  state.fragments.fileCatalogue.Clear();
  state.reassembly.missingFragments.clear();
  state.records.Forget();
  state.window.telemetryDump.Reset(TelemetryDumpHeader());
  state.window.beaconLog.Clear();
  state.window.badLinesLabel.clear();

  // bad_lines.txt is written only as far as it can be; the tally is shown either way.
  OutputFile badLines(state.paths.BadLinesTxt());
  // One tally serves all the chosen files, so its counts run on from file to file.
  SatnogsTally tally;
  // Open returns an error or nothing; the pointer is set only on success, and a null one means
  // there is no file to write bad lines to.
  if (!badLines.Open()) tally.badLines = &badLines;
  for (const std::string& path : TakeChoice(choice, state)) {
    state.inputs.currentInputFile = path;
    seams.events.LetPendingEventsRun();
    ReadSatnogsCsv(path, state, seams, tally);
  }
  // Committed once, after the last file, and only if it was opened.
  if (tally.badLines != nullptr) badLines.Commit();
}

}  // namespace morvik
