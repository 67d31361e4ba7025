// A frame as a source of frames hands it over: its bytes, its time and where it came from.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace morvik {

enum class FrameOrigin : std::uint8_t {
  // A KISS frame (a capture file or a TNC): bytes from the KISS command byte on. Timestamp frames
  // (command 9) among them give the time of the frames after them.
  kKiss,
  // A line of a SatNOGS export: the AX.25 frame from its first address byte, with the line's time.
  kSatnogs,
};

struct ReceivedFrame {
  FrameOrigin origin = FrameOrigin::kKiss;
  // At most what FrameBuffer holds; the reader cuts longer frames and says so.
  std::span<const std::uint8_t> bytes;
  // kSatnogs: the reception time as the line gives it.
  std::string_view timestamp;
  // kSatnogs: a line that does not carry Morvik-1's header. Only its time and the length of its
  // frame are taken; its bytes are not written and nothing is decoded.
  bool rejected = false;
};

}  // namespace morvik
