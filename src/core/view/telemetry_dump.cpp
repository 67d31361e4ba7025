/*
 * Keeps a dump as its heading and the raw bytes of its frames, and writes the hex text only when a
 * line or the whole is asked for. Reset starts a dump and AppendFrameLine adds one frame as one
 * line; frameBytes_, lineStarts_ and frameTextSize_ have to change together. Comparing and
 * printing go piece by piece, without first joining the text.
 */
#include "view/telemetry_dump.h"

namespace morvik {

namespace {

void AppendHexLine(std::string_view bytes, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::size_t start = out.size();
  // Three characters a byte, then a blank, CR and LF: two bytes take 3 * 2 + 3 = 9 characters.
  out.resize(start + 3 * bytes.size() + 3);
  char* p = out.data() + start;
  for (const char c : bytes) {
    // Where char is signed, a byte above 0x7F would be negative and index before kDigits.
    const auto byte = static_cast<std::uint8_t>(c);
    *p++ = ' ';
    *p++ = kDigits[byte >> 4];
    *p++ = kDigits[byte & 0x0F];
  }
  *p++ = ' ';
  *p++ = '\r';
  *p = '\n';
}

}  // namespace

void TelemetryDump::Reset(std::string_view headingText) {
  heading_.assign(headingText);
  headingLines_.Assign(headingText);
  frameBytes_.Clear();
  lineStarts_.clear();
  frameTextSize_ = 0;
}

void TelemetryDump::AppendFrameLine(const FrameState& frame) {
  const std::string_view bytes = frame.frameBuffer.Chars(2, frame.frameLength);
  // Taken before the append, while the size is still the start of this frame.
  lineStarts_.push_back(frameBytes_.Size());
  frameBytes_.Append(bytes);
  // The same length as AppendHexLine writes; the two must be changed together.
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
    // After a mismatch the remaining pieces are still visited but no longer compared.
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
