/*
 * Takes frames into the 1-based buffer, renders the last one as hex and reads big-endian fields
 * from it. Both Take functions overwrite the buffer from their start index and set two lengths;
 * SetLength changes just one of these, so the hex text still matches the bytes held. The field
 * readers take the index of the most significant byte.
 */
#include "decoding/frame_state.h"

#include <algorithm>

#include "text/hex_text.h"

namespace morvik {

void FrameBuffer::Write(int first, std::span<const std::uint8_t> bytes) {
  assert(first >= 1 && first - 1 + static_cast<int>(bytes.size()) <= kFrameBufferSize);
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + (first - 1));
}

std::string FrameState::HexText() const {
  std::string text;
  if (hexTextLength_ >= 0) AppendSpacedHex(text, buffer_.Bytes(2, hexTextLength_));
  return text;
}

void FrameState::TakeKissFrame(std::span<const std::uint8_t> bytes) {
  buffer_.Write(1, bytes);
  length_ = static_cast<int>(bytes.size());
  hexTextLength_ = length_;
}

void FrameState::TakeAx25Frame(std::span<const std::uint8_t> bytes) {
  buffer_.Write(2, bytes);
  // The frame starts at index 2, so its last index is one more than its size: 17 bytes end at
  // index 18.
  length_ = static_cast<int>(bytes.size()) + 1;
  hexTextLength_ = length_;
}

std::int32_t GetU16(const FrameBuffer& buffer, int index) {
  return (buffer[index] << 8) | buffer[index + 1];
}

std::int16_t GetS16(const FrameBuffer& buffer, int index) {
  // Bytes FF FE give 65534, which the 16-bit casts turn into -2.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetU16(buffer, index)));
}

std::int32_t GetU24(const FrameBuffer& buffer, int index) {
  return (buffer[index] << 16) | (buffer[index + 1] << 8) | buffer[index + 2];
}

std::uint32_t GetU32(const FrameBuffer& buffer, int index) {
  return (static_cast<std::uint32_t>(buffer[index]) << 24) |
         (static_cast<std::uint32_t>(buffer[index + 1]) << 16) |
         (static_cast<std::uint32_t>(buffer[index + 2]) << 8) | buffer[index + 3];
}

std::int32_t GetS32(const FrameBuffer& buffer, int index) {
  return static_cast<std::int32_t>(GetU32(buffer, index));
}

}  // namespace morvik
