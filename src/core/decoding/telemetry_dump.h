// The telemetry dump: empty until the first load, then two heading lines (a ruler over the columns
// of the hex bytes and a line of 238 minus signs) and one line per telemetry frame with the frame's
// hex text (a blank before every AX.25 byte's two hex digits, one blank at the end, CR LF).
//
// The frame lines are kept as the frames' bytes and written out as text when asked for: a year of
// frames takes a third of the memory its text would, and a line can be reached by its number.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "decoding/frame_state.h"
#include "text/text_log.h"

namespace morvik {

// The two heading lines, with their line ends.
std::string TelemetryDumpHeading();

class TelemetryDump {
 public:
  // Discards every line and starts again with the heading lines.
  void Restart();
  // The line of the frame now in the frame state (FrameBuffer 2 to FrameLength).
  void AppendFrameLine(const FrameState& frame);

  std::size_t Size() const { return heading_.size() + frameTextSize_; }
  bool Empty() const { return Size() == 0; }
  const std::string& Heading() const { return heading_; }
  std::int64_t FrameLineCount() const { return static_cast<std::int64_t>(lineStarts_.size()); }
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

  std::string heading_;
  TextLog headingLines_;
  TextLog frameBytes_;
  std::vector<std::uint64_t> lineStarts_;  // where each frame's bytes begin in frameBytes_
  std::size_t frameTextSize_ = 0;
};

}  // namespace morvik
