#include "input/satnogs_reader.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "input/open_error.h"
#include "io/reverse_lines.h"
#include "text/hex_text.h"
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

// The value of every hex digit, -1 for every other byte.
constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['A' + i] = static_cast<std::int8_t>(10 + i);
    values['a' + i] = static_cast<std::int8_t>(10 + i);
  }
  return values;
}();

// A pair of hex digits as ParseHex reads it; two plain digits, by far the usual pair, directly.
std::uint8_t PairValue(std::string_view pair) {
  if (pair.size() == 2) {
    const int high = kHexDigitValues[static_cast<unsigned char>(pair[0])];
    const int low = kHexDigitValues[static_cast<unsigned char>(pair[1])];
    if (high >= 0 && low >= 0) return static_cast<std::uint8_t>(high << 4 | low);
  }
  return static_cast<std::uint8_t>(ParseHex(pair));
}

// Places the accepted line's frame at FrameBuffer 2 onwards; false when it had to be cut.
bool TakeFrame(std::string_view hex, std::int64_t pairs, FrameState& frame) {
  const int kept = static_cast<int>(std::min<std::int64_t>(pairs, kMaxPairs));
  for (int k = 1; k <= kept; ++k) {
    const std::size_t at = 2 * static_cast<std::size_t>(k - 1);
    frame.frameBuffer[k + 1] = PairValue(hex.substr(at, 2));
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

namespace {

// Examines one line: decodes the frame of an accepted line, counts and writes a rejected one.
void ExamineLine(std::string_view line, std::int64_t lineNumber, const std::string& path,
                 SessionState& state, const Seams& seams, SatnogsTally& tally) {
  FrameState& frame = state.frame;
  // Characters 1 to 19 and " UTC", at most 23 characters: no text of its own is needed.
  char timestamp[kTimeLength + kTimeSuffix.size()];
  const std::string_view time = line.substr(0, kTimeLength);
  std::copy(time.begin(), time.end(), timestamp);
  std::copy(kTimeSuffix.begin(), kTimeSuffix.end(), timestamp + time.size());
  frame.currentTimestamp.Assign(std::string_view(timestamp, time.size() + kTimeSuffix.size()));

  const std::string_view hex = HexPart(line);
  const std::int64_t pairs = RoundHalfEven(static_cast<double>(hex.size()) / 2).value_or(0);
  frame.frameLength = static_cast<int>(std::min<std::int64_t>(pairs, kMaxPairs)) + 1;
  if (hex.substr(0, kSatnogsExpectedHeader.size()) != kSatnogsExpectedHeader) {
    Reject(hex, state, tally);
    return;
  }
  if (!TakeFrame(hex, pairs, frame)) {
    ShowOpenError(seams, path,
                  IoError{EMSGSIZE, "the frame of line " + std::to_string(lineNumber) + " has " +
                                        std::to_string(pairs) + " bytes, more than " +
                                        std::to_string(kMaxPairs) + "; only its first " +
                                        std::to_string(kMaxPairs) + " bytes were kept"});
  }
  state.decoder.DecodeFrame(frame, state.records, state.window, state.fragments);
}

// Reads the file's lines from the last to the first without holding the file.
void ExamineLinesLastToFirst(std::FILE* file, const std::string& path, SessionState& state,
                             const Seams& seams, SatnogsTally& tally) {
  WindowModel& window = state.window;
  const LineCount count = CountLines(file);
  if (count.error) {
    ShowOpenError(seams, path, *count.error);
    return;
  }
  tally.total += count.lines;
  if (count.lines > 0) window.loadProgress.maximum = count.lines;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  ReverseLineReader reader(file, ec ? 0 : size);
  std::int64_t lineNumber = count.lines;
  for (auto line = reader.Previous(); line && lineNumber > 0; line = reader.Previous()) {
    std::string_view text = line->text;
    if (line->endedByLineFeed && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::int64_t rejectedBefore = tally.rejected;
    ExamineLine(text, lineNumber, path, state, seams, tally);
    --lineNumber;
    if (tally.rejected == rejectedBefore) {
      window.loadProgress.value = count.lines - lineNumber;
      seams.events.LetPendingEventsRun();
    }
  }
  if (reader.error()) ShowOpenError(seams, path, *reader.error());
}

}  // namespace

void ReadSatnogsCsv(const std::string& path, SessionState& state, const Seams& seams,
                    SatnogsTally& tally) {
  WindowModel& window = state.window;
  window.busyPointer = true;
  state.frame.frameLength = 0;

  errno = 0;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    ExamineLinesLastToFirst(file, path, state, seams, tally);
    std::fclose(file);
  } else {
    ShowOpenError(seams, path, IoError::FromErrno(errno));
  }

  window.loadProgress.value = 0;
  window.busyPointer = false;
  // Records read from SatNOGS exports can be browsed like those of a KISS file.
  window.recordSlider.SetEnabled(true);
  ClickChannelOption(kDefaultChartChannel, state.records, window);
  RecordSliderChanged(state.records, state.numberFormat, window);
}

}  // namespace morvik
