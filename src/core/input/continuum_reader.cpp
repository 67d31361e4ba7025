#include "input/continuum_reader.h"

#include <string>
#include <variant>

#include "app/program_info.h"
#include "input/open_error.h"
#include "io/input_file.h"
#include "text/lines.h"
#include "view/signal_chart.h"

namespace morvik {

namespace {

// Merges every line; returns how many lines had fewer than two fields.
std::int64_t MergeLines(const std::vector<std::string_view>& lines, SessionState& state) {
  std::int64_t skipped = 0;
  std::string line;
  LoadProgress& progress = state.window.loadProgress;
  progress.maximum = static_cast<std::int64_t>(lines.size());
  for (std::size_t j = 0; j < lines.size(); ++j) {
    progress.value = static_cast<std::int64_t>(j + 1);
    line.assign(lines[j]);
    for (char& c : line) {
      if (c == ',') c = ';';
    }
    const std::size_t first = line.find(';');
    if (first == std::string::npos) {
      ++skipped;
      continue;
    }
    const std::size_t second = line.find(';', first + 1);
    const std::string_view text(line);
    state.signalSamples.Merge(
        text.substr(0, first),
        text.substr(first + 1,
                    second == std::string::npos ? std::string::npos : second - first - 1),
        state.numberFormat);
  }
  return skipped;
}

}  // namespace

void ReadContinuumFile(SessionState& state, const Seams& seams) {
  WindowModel& window = state.window;
  FileChoice choice = seams.dialogs.ChooseFiles({kContinuumDialogFilter, false});
  const std::string name = choice.outcome == FileChoice::Outcome::kChosen && !choice.paths.empty()
                               ? choice.paths.front()
                               : std::string();
  state.inputs.currentInputFile = name;
  window.statusLine = name;
  if (name.empty()) return;

  window.loadProgress.visible = true;
  auto content = ReadWholeFile(name);
  if (const auto* error = std::get_if<IoError>(&content)) {
    ShowOpenError(seams, name, *error);
  } else {
    const std::int64_t skipped = MergeLines(
        SplitLines(std::get<FileContent>(content).View(), LineEnds::kLineFeedOrReturn), state);
    if (skipped > 0) {
      seams.messages.Show(kApplicationTitle,
                          std::to_string(skipped) + (skipped == 1 ? " line" : " lines") + " of " +
                              name + " had fewer than two fields and " +
                              (skipped == 1 ? "was" : "were") + " skipped.",
                          MessageIcon::kInformation);
    }
  }
  window.loadProgress.visible = false;
  DrawSignalChart(state.signalSamples, state.records, window);
}

}  // namespace morvik
