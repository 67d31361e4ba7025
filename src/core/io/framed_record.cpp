#include "io/framed_record.h"

#include <zlib.h>

#include <algorithm>

namespace morvik {

namespace {

constexpr std::size_t kMarkBytes = 4;
constexpr std::size_t kHeaderBytes = kMarkBytes + 1 + 4;
static_assert(kHeaderBytes + 4 == kFramingBytes);

std::uint32_t Checksum(const std::uint8_t* bytes, std::size_t length) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(length)));
}

}  // namespace

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::uint64_t GetU64(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::size_t BeginFramedRecord(std::vector<std::uint8_t>& out, const RecordFraming& framing,
                              std::uint8_t kind) {
  const std::size_t start = out.size();
  out.insert(out.end(), framing.mark.begin(), framing.mark.end());
  out.push_back(kind);
  PutU32(out, 0);
  return start;
}

void FinishFramedRecord(std::vector<std::uint8_t>& out, std::size_t start) {
  const auto length = static_cast<std::uint32_t>(out.size() - start - kHeaderBytes);
  for (int i = 0; i < 4; ++i)
    out[start + kMarkBytes + 1 + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(length >> (8 * i));
  PutU32(out, Checksum(out.data() + start + kMarkBytes, out.size() - start - kMarkBytes));
}

std::optional<FramedRecord> FramedRecordIn(std::span<const std::uint8_t> bytes,
                                           const RecordFraming& framing) {
  if (bytes.size() < kFramingBytes ||
      !std::equal(framing.mark.begin(), framing.mark.end(), bytes.begin()))
    return std::nullopt;
  const std::uint8_t kind = bytes[kMarkBytes];
  if (kind < 1 || kind > framing.highestKind) return std::nullopt;
  const std::size_t length = GetU32(bytes, kMarkBytes + 1);
  if (length > kFramedPayloadMost || kFramingBytes + length > bytes.size()) return std::nullopt;
  if (Checksum(bytes.data() + kMarkBytes, 1 + 4 + length) != GetU32(bytes, kHeaderBytes + length))
    return std::nullopt;
  return FramedRecord{kind, bytes.subspan(kHeaderBytes, length), kFramingBytes + length};
}

}  // namespace morvik
