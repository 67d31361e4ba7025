/*
 * Turns a text with one received frame per line into frames for a sink, walking from the last line
 * to the first. The lines are counted first, then a reverse reader feeds them to one LineExaminer,
 * which decodes each into a buffer it reuses and hands it on. Counts are added to the caller's
 * tally, so they run on over several calls. Failures are collected as data, and frames handed over
 * before a read error stay with the sink.
 */
#include "input/satnogs_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <variant>

#include "decoding/frame_state.h"
#include "io/input_file.h"
#include "io/reverse_lines.h"
#include "text/hex_text.h"
#include "text/number_format.h"

namespace morvik {

namespace {

constexpr std::size_t kTimeLength = 19;
constexpr std::size_t kHexStart = 20;  // character 21
constexpr std::string_view kTimeSuffix = " UTC";
constexpr int kMaxPairs = kFrameBufferSize - 1;  // FrameBuffer indices 2 to 512

// A line of 20 characters or fewer gives an empty view. Without a '|', find returns npos and
// substr takes the whole rest.
std::string_view HexPart(std::string_view line) {
  if (line.size() <= kHexStart) return {};
  const std::string_view rest = line.substr(kHexStart);
  return rest.substr(0, rest.find('|'));
}

// A pair of hex digits as ParseHex reads it; two plain digits, by far the usual pair, directly.
std::uint8_t PairValue(std::string_view pair) {
  if (pair.size() == 2) {
    const int high = HexDigitValue(pair[0]);
    const int low = HexDigitValue(pair[1]);
    // "86" gives 8 << 4 | 6 = 0x86. A lone last digit, or a pair with any other character, goes on
    // to ParseHex.
    if (high >= 0 && low >= 0) return static_cast<std::uint8_t>(high << 4 | low);
  }
  return static_cast<std::uint8_t>(ParseHex(pair));
}

class LineExaminer {
 public:
  LineExaminer(FrameSink& sink, SatnogsTally& tally) : sink_(sink), tally_(tally) {}

  // Hands one line's frame to the sink; false when the line was rejected.
  bool Examine(std::string_view line, std::int64_t lineNumber) {
    // Characters 1 to 19 and " UTC", at most 23 characters: no text of its own is needed.
    std::array<char, kTimeLength + kTimeSuffix.size()> timestamp;
    // A shorter line gives just what it has, so an empty line ends up with the time " UTC".
    const std::string_view time = line.substr(0, kTimeLength);
    std::copy(time.begin(), time.end(), timestamp.begin());
    std::copy(kTimeSuffix.begin(), kTimeSuffix.end(), timestamp.begin() + time.size());

    const std::string_view hex = HexPart(line);
    // Rounding half to even settles an odd digit count: 7 digits are 3.5, so 4 pairs, the last a
    // single digit; 5 digits are 2.5, so 2 pairs, and the fifth digit is left out.
    const std::int64_t pairs = RoundHalfEven(static_cast<double>(hex.size()) / 2).value_or(0);
    const int kept = static_cast<int>(std::min<std::int64_t>(pairs, kMaxPairs));
    for (int k = 0; k < kept; ++k) {
      bytes_[static_cast<std::size_t>(k)] =
          PairValue(hex.substr(2 * static_cast<std::size_t>(k), 2));
    }
    // The frame holds views into bytes_, the local timestamp and the line. The next Examine
    // overwrites bytes_, so they are good only during TakeFrame.
    ReceivedFrame frame{FrameOrigin::kSatnogs,
                        std::span(bytes_.data(), static_cast<std::size_t>(kept)),
                        std::string_view(timestamp.data(), time.size() + kTimeSuffix.size()),
                        hex.substr(0, kSatnogsExpectedHeader.size()) != kSatnogsExpectedHeader};
    // The header is compared as text, so the same bytes in lower-case hex are rejected, and so is
    // an empty hex part.
    if (frame.rejected) {
      ++tally_.rejected;
      if (tally_.badLines != nullptr) {
        tally_.badLines->Write(hex);
        tally_.badLines->Write("\r\n");
      }
    } else if (kept < pairs) {
      // Reached by accepted lines alone: a rejected frame can be cut too, but is not reported.
      ++overLong_;
      firstOverLong_ = {lineNumber, pairs};  // lines are examined from the last to the first
    }
    sink_.TakeFrame(frame);
    return !frame.rejected;
  }

  // One problem for all the lines whose frames were cut, however many: a file of them is one box.
  void ReportOverLongFrames(const std::string& path, ReadProblems& problems) const {
    if (overLong_ == 0) return;
    const std::string limit = std::to_string(kMaxPairs);
    std::string text = overLong_ == 1
                           ? "the frame of line " + std::to_string(firstOverLong_.line) + " has " +
                                 std::to_string(firstOverLong_.bytes) + " bytes, more than " +
                                 limit + "; only its first " + limit + " bytes were kept"
                           : "the frames of " + std::to_string(overLong_) +
                                 " lines had more than " + limit + " bytes, the first at line " +
                                 std::to_string(firstOverLong_.line) +
                                 "; each kept only its first " + limit + " bytes";
    // The opened flag keeps its default of true, so FileWasRead still counts the file as read.
    problems.push_back({path, IoError{EMSGSIZE, std::move(text)}});
  }

 private:
  struct OverLongLine {
    std::int64_t line = 0;
    std::int64_t bytes = 0;
  };

  FrameSink& sink_;
  SatnogsTally& tally_;
  std::int64_t overLong_ = 0;
  OverLongLine firstOverLong_;
  std::array<std::uint8_t, kMaxPairs> bytes_{};
};

// Reads the file's lines from the last to the first without holding the file.
void ExamineLinesLastToFirst(const OpenedFile& opened, const std::string& path, FrameSink& sink,
                             SatnogsTally& tally, WorkProgress& progress, ReadProblems& problems) {
  std::FILE* file = opened.file.get();
  // Needed before the reverse pass: it gives the last line its number and the progress its
  // maximum.
  const LineCount count = CountLines(file);
  if (count.error) {
    problems.push_back({path, *count.error});
    return;
  }
  tally.total += count.lines;
  if (count.lines > 0) progress.SetMaximum(count.lines);
  ReverseLineReader reader(file, opened.size);
  LineExaminer examiner(sink, tally);
  std::int64_t lineNumber = count.lines;
  for (auto line = reader.Previous(); line && lineNumber > 0; line = reader.Previous()) {
    std::string_view text = line->text;
    // A '\r' is dropped only as part of a CRLF; at the end of an unterminated last line it stays.
    if (line->endedByLineFeed && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const bool accepted = examiner.Examine(text, lineNumber);
    --lineNumber;
    if (accepted) {
      progress.SetValue(count.lines - lineNumber);
      progress.LetPendingEventsRun();
    }
  }
  if (reader.error()) problems.push_back({path, *reader.error()});
  examiner.ReportOverLongFrames(path, problems);
}

}  // namespace

ReadProblems ReadSatnogsCsv(const std::string& path, FrameSink& sink, SatnogsTally& tally,
                            WorkProgress& progress) {
  ReadProblems problems;
  auto opened = OpenRegularFile(path);
  if (auto* error = std::get_if<IoError>(&opened)) {
    problems.push_back({path, std::move(*error), false});
  } else {
    ExamineLinesLastToFirst(std::get<OpenedFile>(opened), path, sink, tally, progress, problems);
  }
  return problems;
}

}  // namespace morvik
