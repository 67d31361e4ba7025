// The records of an append-only journal on disk: each its journal's mark (4 bytes, which tells
// one journal's records from another's), its kind (1 byte), the length of its payload (4 bytes),
// the payload and the CRC-32 (zlib) of the kind, the length and the payload (4 bytes); numbers
// are little-endian. A record cut short or damaged anywhere is no record: FramedRecordIn finds
// none, and a scan past damage looks for the next mark.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvik {

struct RecordFraming {
  std::array<std::uint8_t, 4> mark;
  std::uint8_t highestKind;  // the kinds are 1 to highestKind
};

// A record's mark, kind, length and checksum.
inline constexpr std::size_t kFramingBytes = 4 + 1 + 4 + 4;
inline constexpr std::size_t kFramedPayloadMost = 1 << 17;
inline constexpr std::size_t kFramedRecordMost = kFramingBytes + kFramedPayloadMost;

// Begins a record of kind at the end of out; its payload follows, and FinishFramedRecord closes
// it. Returns where the record begins.
std::size_t BeginFramedRecord(std::vector<std::uint8_t>& out, const RecordFraming& framing,
                              std::uint8_t kind);
void FinishFramedRecord(std::vector<std::uint8_t>& out, std::size_t start);

struct FramedRecord {
  std::uint8_t kind;
  std::span<const std::uint8_t> payload;
  std::size_t size;  // the framing included
};

// The whole, undamaged record at the start of bytes, if there is one.
std::optional<FramedRecord> FramedRecordIn(std::span<const std::uint8_t> bytes,
                                           const RecordFraming& framing);

// The numbers of payloads, little-endian.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value);
std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint64_t GetU64(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace morvik
