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
#include <span>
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
  std::span<const std::uint8_t> Bytes(int first, int last) const {
    if (last < first) return {};
    return {bytes_.data() + first - 1, static_cast<std::size_t>(last - first + 1)};
  }
  std::string_view Chars(int first, int last) const {
    const auto bytes = Bytes(first, last);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
  // Writes bytes from index first on; they must fit.
  void Write(int first, std::span<const std::uint8_t> bytes);

 private:
  std::array<std::uint8_t, kFrameBufferSize> bytes_{};
};

class FrameState {
 public:
  const FrameBuffer& Buffer() const { return buffer_; }
  // FrameLength: the index of the frame's last byte, at most kFrameBufferSize.
  int Length() const { return length_; }
  const TimestampText& CurrentTimestamp() const { return currentTimestamp_; }
  // FrameHexText of the frame whose bytes were taken last (FrameBuffer 2 to its length): a blank
  // before every byte's two hex digits and one more blank at the end; empty before the first.
  // Made when asked for: the frames in between never need it.
  std::string HexText() const;

  // A frame from its KISS command byte on, at index 1.
  void TakeKissFrame(std::span<const std::uint8_t> bytes);
  // An AX.25 frame from index 2 on; index 1 keeps what it held.
  void TakeAx25Frame(std::span<const std::uint8_t> bytes);
  // A FrameLength whose bytes are not taken (the buffer and the hex text stay).
  void SetLength(int length) { length_ = length; }
  void SetTimestamp(std::string_view text) { currentTimestamp_.Assign(text); }

 private:
  FrameBuffer buffer_;
  int length_ = 0;
  int hexTextLength_ = -1;  // the length of the frame whose bytes were taken last; -1: none yet
  TimestampText currentTimestamp_;
};

// Field readers: big-endian fields at a FrameBuffer index.
std::int32_t GetU16(const FrameBuffer& buffer, int index);
std::int16_t GetS16(const FrameBuffer& buffer, int index);
std::int32_t GetU24(const FrameBuffer& buffer, int index);
std::uint32_t GetU32(const FrameBuffer& buffer, int index);
std::int32_t GetS32(const FrameBuffer& buffer, int index);

}  // namespace morvik
