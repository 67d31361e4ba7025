#include "decoding/telemetry_dump.h"

#include "text/hex_text.h"

namespace morvik {

namespace {

// The ruler names column 03 twice, so it ends with 77.
constexpr std::string_view kDumpRuler =
    " 01 02 03 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29"
    " 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59"
    " 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77";
constexpr std::size_t kDumpRuleLength = 238;

void AppendHexLine(std::string_view bytes, std::string& out) {
  AppendSpacedHex(out, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  out += "\r\n";
}

}  // namespace

std::string TelemetryDumpHeading() {
  std::string heading(kDumpRuler);
  heading += "\r\n";
  heading.append(kDumpRuleLength, '-');
  heading += "\r\n";
  return heading;
}

void TelemetryDump::Restart() {
  heading_ = TelemetryDumpHeading();
  headingLines_.Assign(heading_);
  frameBytes_.Clear();
  lineStarts_.clear();
  frameTextSize_ = 0;
}

void TelemetryDump::AppendFrameLine(const FrameState& frame) {
  const std::string_view bytes = frame.Buffer().Chars(2, frame.Length());
  lineStarts_.push_back(frameBytes_.Size());
  frameBytes_.Append(bytes);
  frameTextSize_ += 3 * bytes.size() + 3;
}

void TelemetryDump::AppendFrameLineText(std::int64_t i, std::string& out) const {
  const auto index = static_cast<std::size_t>(i);
  const std::uint64_t start = lineStarts_[index];
  const std::uint64_t end =
      index + 1 < lineStarts_.size() ? lineStarts_[index + 1] : frameBytes_.Size();
  AppendHexLine(frameBytes_.Substring(start, end - start), out);
}

std::string TelemetryDump::FrameLine(std::int64_t i) const {
  std::string line;
  if (i >= 0 && i < FrameLineCount()) AppendFrameLineText(i, line);
  return line;
}

std::string TelemetryDump::Line(std::int64_t i) const {
  const std::int64_t headingLines = headingLines_.LineCount();
  if (i < headingLines) return headingLines_.Line(i);
  std::string line = FrameLine(i - headingLines);
  if (line.size() >= 2) line.resize(line.size() - 2);  // the CR LF
  return line;
}

std::string TelemetryDump::Text() const {
  std::string text;
  text.reserve(Size());
  ForEachPiece([&text](std::string_view piece) { text += piece; });
  return text;
}

bool operator==(const TelemetryDump& dump, std::string_view text) {
  if (dump.Size() != text.size()) return false;
  bool equal = true;
  std::size_t at = 0;
  dump.ForEachPiece([&](std::string_view piece) {
    equal = equal && text.substr(at, piece.size()) == piece;
    at += piece.size();
  });
  return equal;
}

std::ostream& operator<<(std::ostream& out, const TelemetryDump& dump) {
  dump.ForEachPiece([&out](std::string_view piece) { out << piece; });
  return out;
}

}  // namespace morvik
