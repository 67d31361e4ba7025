#include "decoding/frame_state.h"

#include "text/hex_text.h"

namespace morvik {

void BuildFrameHexText(FrameState& frame) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int bytes = frame.frameLength > 1 ? frame.frameLength - 1 : 0;
  std::string& text = frame.frameHexText;
  text.resize(static_cast<std::size_t>(3 * bytes + 1));
  char* out = text.data();
  for (int i = 2; i <= frame.frameLength; ++i) {
    const std::uint8_t byte = frame.frameBuffer[i];
    *out++ = ' ';
    *out++ = kDigits[byte >> 4];
    *out++ = kDigits[byte & 0x0F];
  }
  *out = ' ';
}

std::int32_t GetU16(const FrameBuffer& buffer, int index) {
  return (buffer[index] << 8) | buffer[index + 1];
}

std::int16_t GetS16(const FrameBuffer& buffer, int index) {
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
