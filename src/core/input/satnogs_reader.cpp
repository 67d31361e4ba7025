#include "input/satnogs_reader.h"

#include <variant>

#include "input/open_error.h"
#include "io/input_file.h"
#include "text/hex_text.h"
#include "text/lines.h"
#include "view/record_view.h"

namespace morvik {

namespace {

constexpr std::size_t kTimeLength = 19;
constexpr std::size_t kHexStart = 20;  // character 21
constexpr std::string_view kTimeSuffix = " UTC";
constexpr int kMaxPairs = kFrameBufferSize - 1;  // FrameBuffer indices 2 to 512

std::string_view HexPart(std::string_view line) {
  if (line.size() <= kHexStart) return {};
  const std::string_view rest = line.substr(kHexStart);
  return rest.substr(0, rest.find('|'));
}

void Reject(std::string_view hex, SessionState& state, SatnogsTally& tally) {
  ++tally.rejected;
  state.window.badLinesLabel = BadLinesText(tally.rejected, tally.total);
  if (tally.badLines != nullptr) {
    tally.badLines->Write(hex);
    tally.badLines->Write("\r\n");
  }
}

// Places the accepted line's frame at FrameBuffer 2 onwards; false when it had to be cut.
bool TakeFrame(std::string_view hex, std::int64_t pairs, FrameState& frame) {
  const int kept = static_cast<int>(std::min<std::int64_t>(pairs, kMaxPairs));
  for (int k = 1; k <= kept; ++k) {
    const std::size_t at = 2 * static_cast<std::size_t>(k - 1);
    frame.frameBuffer[k + 1] = static_cast<std::uint8_t>(ParseHex(hex.substr(at, 2)));
  }
  BuildFrameHexText(frame);
  return kept == pairs;
}

}  // namespace

std::string BadLinesText(std::int64_t rejected, std::int64_t total) {
  const auto percent =
      total > 0 ? RoundHalfEven(static_cast<double>(rejected) * 100 / static_cast<double>(total))
                      .value_or(0)
                : 0;
  return "bad lines: " + std::to_string(rejected) + "/" + std::to_string(total) + "  (" +
         std::to_string(percent) + "%)";
}

void ReadSatnogsCsv(const std::string& path, SessionState& state, const Seams& seams,
                    SatnogsTally& tally) {
  WindowModel& window = state.window;
  FrameState& frame = state.frame;
  window.busyPointer = true;
  frame.frameLength = 0;

  auto content = ReadWholeFile(path);
  std::vector<std::string_view> lines;
  if (const auto* error = std::get_if<IoError>(&content)) {
    ShowOpenError(seams, path, *error);
  } else {
    lines = SplitLines(std::get<std::string>(content), LineEnds::kLineFeed);
  }
  const auto count = static_cast<std::int64_t>(lines.size());
  tally.total += count;
  if (count > 0) window.loadProgress.maximum = count;

  for (std::int64_t j = count - 1; j >= 0; --j) {
    const std::string_view line = lines[static_cast<std::size_t>(j)];
    std::string timestamp(line.substr(0, kTimeLength));
    timestamp += kTimeSuffix;
    frame.currentTimestamp.Assign(timestamp);
    const std::string_view hex = HexPart(line);
    const std::int64_t pairs = RoundHalfEven(static_cast<double>(hex.size()) / 2).value_or(0);
    frame.frameLength = static_cast<int>(std::min<std::int64_t>(pairs, kMaxPairs)) + 1;
    if (hex.substr(0, kSatnogsExpectedHeader.size()) != kSatnogsExpectedHeader) {
      Reject(hex, state, tally);
      continue;
    }
    if (!TakeFrame(hex, pairs, frame)) {
      ShowOpenError(seams, path,
                    IoError{EMSGSIZE, "the frame of line " + std::to_string(j + 1) + " has " +
                                          std::to_string(pairs) + " bytes, more than " +
                                          std::to_string(kMaxPairs) + "; only its first " +
                                          std::to_string(kMaxPairs) + " bytes were kept"});
    }
    state.decoder.DecodeFrame(frame, state.records, window, state.fragments);
    window.loadProgress.value = count - j;
    seams.events.LetPendingEventsRun();
  }

  window.loadProgress.value = 0;
  window.busyPointer = false;
  // Records read from SatNOGS exports can be browsed like those of a KISS file.
  window.recordSlider.SetEnabled(true);
  ClickChannelOption(kDefaultChartChannel, state.records, window);
  RecordSliderChanged(state.records, state.numberFormat, window);
}

}  // namespace morvik
