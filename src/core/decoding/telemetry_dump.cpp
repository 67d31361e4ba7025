/*
 * Renders the stored frames as hex lines on request. Text, comparison and stream output run
 * through ForEachPiece, which calls AppendFrameLineText per record, while Line and FrameLine reach
 * a single line by number. Restart sets heading_ and headingLines_ together, since the pieces come
 * from the first and the viewer's lines from the second.
 */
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
}

// Writes 3n + 3 characters for n bytes: a blank and two digits per byte, a closing blank, CR LF.
// Size relies on this count, so the two must change together.
void TelemetryDump::AppendFrameLineText(std::int64_t i, std::string& out) const {
  // " 86 A2 ... 0F ": one run of blank-separated bytes, also where the frame comes in two pieces.
  const std::size_t start = out.size();
  records_.VisitFrame(i + 1, [&out, start](std::span<const std::uint8_t> piece) {
    if (piece.empty()) return;
    // Drops the first piece's closing blank, since the next piece opens with its own.
    if (out.size() > start) out.pop_back();
    AppendSpacedHex(out, piece);
  });
  if (out.size() == start) out += ' ';
  out += "\r\n";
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
  // ForEachPiece cannot be stopped early; once a piece differs, the rest are produced but no
  // longer compared.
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
