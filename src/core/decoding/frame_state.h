// The frame being examined: the bytes a reader took in, its length, its hex text and its time.
//
// FrameBuffer indices are 1-based as in the AX.25 layout the decoder reads: index 1 holds the KISS
// command byte, the AX.25 frame begins at index 2 (destination 2-8, source 9-15, control 16,
// protocol identifier 17) and its information field at index 18. The buffer is never cleared:
// indices above FrameLength keep the bytes of earlier, longer frames, and the decoder reads its
// fixed fields there too.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "decoding/timestamp_text.h"

namespace morvik {

inline constexpr int kFrameBufferSize = 512;

class FrameBuffer {
 public:
  std::uint8_t operator[](int index) const {
    assert(index >= 1 && index <= kFrameBufferSize);
    return bytes_[static_cast<std::size_t>(index - 1)];
  }
  std::uint8_t& operator[](int index) {
    assert(index >= 1 && index <= kFrameBufferSize);
    return bytes_[static_cast<std::size_t>(index - 1)];
  }
  // The bytes from index first to last inclusive.
  std::string_view Chars(int first, int last) const {
    if (last < first) return {};
    return {reinterpret_cast<const char*>(bytes_.data()) + first - 1,
            static_cast<std::size_t>(last - first + 1)};
  }

 private:
  std::array<std::uint8_t, kFrameBufferSize> bytes_{};
};

struct FrameState {
  FrameBuffer frameBuffer;
  int frameLength = 0;  // the index of the frame's last byte, at most kFrameBufferSize
  std::string frameHexText;
  TimestampText currentTimestamp;
};

// FrameHexText from FrameBuffer indices 2 to FrameLength: a blank before every byte's two hex
// digits and one more blank at the end.
void BuildFrameHexText(FrameState& frame);

// Field readers: big-endian fields at a FrameBuffer index.
std::int32_t GetU16(const FrameBuffer& buffer, int index);
std::int16_t GetS16(const FrameBuffer& buffer, int index);
std::int32_t GetU24(const FrameBuffer& buffer, int index);
std::uint32_t GetU32(const FrameBuffer& buffer, int index);
std::int32_t GetS32(const FrameBuffer& buffer, int index);

}  // namespace morvik
