#include "support/bmp_builder.h"

namespace morvik::testing {

namespace {

void PutLittle(Bytes& bytes, std::size_t at, std::uint32_t value, int length) {
  for (int i = 0; i < length; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

Bytes IndexedBmp(int width, int height, int bits, const std::function<int(int x, int y)>& index) {
  const std::size_t colours = std::size_t{1} << bits;
  const std::size_t stride =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
  const std::size_t offset = 14 + 40 + 4 * colours;
  Bytes bytes(offset + stride * static_cast<std::size_t>(height), 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittle(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  PutLittle(bytes, 10, static_cast<std::uint32_t>(offset), 4);
  PutLittle(bytes, 14, 40, 4);
  PutLittle(bytes, 18, static_cast<std::uint32_t>(width), 4);
  PutLittle(bytes, 22, static_cast<std::uint32_t>(height), 4);
  PutLittle(bytes, 26, 1, 2);
  PutLittle(bytes, 28, static_cast<std::uint32_t>(bits), 2);
  PutLittle(bytes, 46, static_cast<std::uint32_t>(colours), 4);
  for (std::size_t i = 0; i < colours; ++i) {
    // Green below 80 and blue above 110: no entry is grey.
    const std::size_t at = 54 + 4 * i;
    bytes[at] = static_cast<std::uint8_t>(230 - i * 13 % 120);
    bytes[at + 1] = static_cast<std::uint8_t>(20 + i * 37 % 60);
    bytes[at + 2] = static_cast<std::uint8_t>(110 + i * 53 % 40);
  }
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom up; the leftmost pixel in the highest bits of its byte.
    const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const int shift = bits * (perByte - 1 - x % perByte);
      bytes[row + static_cast<std::size_t>(x / perByte)] |=
          static_cast<std::uint8_t>((index(x, y) & mask) << shift);
    }
  }
  return bytes;
}

}  // namespace morvik::testing
