// The telemetry dump: empty until the first load, then two heading lines (a ruler over the columns
// of the hex bytes and a line of 238 minus signs) and one line per telemetry frame with the frame's
// hex text (a blank before every AX.25 byte's two hex digits, one blank at the end, CR LF).
//
// The frame lines are the frames of the records 1 to RecordCount, as the record store keeps them,
// written out as text when asked for: the dump takes no memory of its own beyond its heading, and
// a line can be reached by its number. The dump starts again whenever the records are forgotten.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "decoding/record_store.h"
#include "text/text_log.h"

namespace morvik {

// The two heading lines, with their line ends.
std::string TelemetryDumpHeading();

class TelemetryDump {
 public:
  explicit TelemetryDump(const RecordStore& records) : records_(records) {}
  TelemetryDump(const TelemetryDump&) = delete;
  TelemetryDump& operator=(const TelemetryDump&) = delete;

  // Starts again with the heading lines (the records were forgotten).
  void Restart();

  std::size_t Size() const {
    return heading_.size() + 3 * records_.FrameBytes() +
           3 * static_cast<std::size_t>(records_.RecordCount());
  }
  bool Empty() const { return Size() == 0; }
  const std::string& Heading() const { return heading_; }
  std::int64_t FrameLineCount() const { return records_.RecordCount(); }
  // Frame line i (0-based), with its CR LF.
  std::string FrameLine(std::int64_t i) const;

  // Lines as a viewer shows them, heading lines first, without line ends.
  std::int64_t LineCount() const { return headingLines_.LineCount() + FrameLineCount(); }
  std::string Line(std::int64_t i) const;

  // The text in pieces, in order; each piece is valid during the call only.
  template <typename Visit>
  void ForEachPiece(Visit&& visit) const {
    if (!heading_.empty()) visit(std::string_view(heading_));
    std::string buffer;
    for (std::int64_t i = 0; i < FrameLineCount(); ++i) {
      AppendFrameLineText(i, buffer);
      if (buffer.size() >= kPieceSize) {
        visit(std::string_view(buffer));
        buffer.clear();
      }
    }
    if (!buffer.empty()) visit(std::string_view(buffer));
  }
  std::string Text() const;

  friend bool operator==(const TelemetryDump& dump, std::string_view text);
  friend std::ostream& operator<<(std::ostream& out, const TelemetryDump& dump);

 private:
  static constexpr std::size_t kPieceSize = 1 << 16;

  void AppendFrameLineText(std::int64_t i, std::string& out) const;

  const RecordStore& records_;
  std::string heading_;
  TextLog headingLines_;
};

}  // namespace morvik
