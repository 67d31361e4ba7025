#include "forward/journal_record.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>

namespace morvik {

namespace {

constexpr std::array<std::uint8_t, 4> kMark = {kRecordMarkStart, 'F', 'Q', '1'};
constexpr std::size_t kHeaderBytes = kMark.size() + 1 + 4;
static_assert(kHeaderBytes + 4 == kRecordFramingBytes);
constexpr std::size_t kMarkerReasonMost = 1024;

// The payloads. A station: its number (4), the NORAD number (8), latitude and longitude (8
// each, the doubles' bits) and the callsign. A frame: its sequence number (8), its station's
// number (4), the length of its time (1), the time and the AX.25 frame. Sent: the sequence
// number. Dropped: the sequence number and the reason.
constexpr std::size_t kStationFixedBytes = 4 + 8 + 8 + 8;
constexpr std::size_t kFrameFixedBytes = 8 + 4 + 1;
static_assert(kFrameFixedBytes + 255 + kRecordFrameMost <= kRecordPayloadMost);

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

std::uint32_t Checksum(const std::uint8_t* bytes, std::size_t length) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(length)));
}

// Begins a record in out; FinishRecord closes it once its payload follows.
std::size_t BeginRecord(std::vector<std::uint8_t>& out, RecordKind kind) {
  const std::size_t start = out.size();
  out.insert(out.end(), kMark.begin(), kMark.end());
  out.push_back(static_cast<std::uint8_t>(kind));
  PutU32(out, 0);
  return start;
}

void FinishRecord(std::vector<std::uint8_t>& out, std::size_t start) {
  const auto length = static_cast<std::uint32_t>(out.size() - start - kHeaderBytes);
  for (int i = 0; i < 4; ++i)
    out[start + kMark.size() + 1 + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(length >> (8 * i));
  PutU32(out, Checksum(out.data() + start + kMark.size(), out.size() - start - kMark.size()));
}

}  // namespace

void AppendStationRecord(std::vector<std::uint8_t>& out, std::uint32_t id,
                         const SidsStation& station) {
  const std::size_t start = BeginRecord(out, RecordKind::kStation);
  PutU32(out, id);
  PutU64(out, static_cast<std::uint64_t>(station.norad));
  PutU64(out, std::bit_cast<std::uint64_t>(station.latitude));
  PutU64(out, std::bit_cast<std::uint64_t>(station.longitude));
  out.insert(out.end(), station.callsign.begin(), station.callsign.end());
  FinishRecord(out, start);
}

void AppendFrameRecord(std::vector<std::uint8_t>& out, std::uint64_t sequence,
                       std::uint32_t station, const ForwardedFrame& frame) {
  const std::size_t start = BeginRecord(out, RecordKind::kFrame);
  PutU64(out, sequence);
  PutU32(out, station);
  out.push_back(static_cast<std::uint8_t>(frame.time.size()));
  out.insert(out.end(), frame.time.begin(), frame.time.end());
  out.insert(out.end(), frame.ax25.begin(), frame.ax25.end());
  FinishRecord(out, start);
}

void AppendMarker(std::vector<std::uint8_t>& out, RecordKind kind, std::uint64_t sequence,
                  std::string_view reason) {
  const std::size_t start = BeginRecord(out, kind);
  PutU64(out, sequence);
  reason = reason.substr(0, kMarkerReasonMost);
  out.insert(out.end(), reason.begin(), reason.end());
  FinishRecord(out, start);
}

std::optional<Record> RecordIn(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRecordFramingBytes || !std::equal(kMark.begin(), kMark.end(), bytes.begin()))
    return std::nullopt;
  const std::uint8_t kind = bytes[kMark.size()];
  if (kind < 1 || kind > 4) return std::nullopt;
  const std::size_t length = GetU32(bytes, kMark.size() + 1);
  if (length > kRecordPayloadMost || kRecordFramingBytes + length > bytes.size())
    return std::nullopt;
  if (Checksum(bytes.data() + kMark.size(), 1 + 4 + length) != GetU32(bytes, kHeaderBytes + length))
    return std::nullopt;
  return Record{static_cast<RecordKind>(kind), bytes.subspan(kHeaderBytes, length),
                kRecordFramingBytes + length};
}

std::optional<FrameFields> FrameIn(const Record& record) {
  const std::span<const std::uint8_t> payload = record.payload;
  if (record.kind != RecordKind::kFrame || payload.size() < kFrameFixedBytes) return std::nullopt;
  const std::size_t timeLength = payload[12];
  if (kFrameFixedBytes + timeLength > payload.size()) return std::nullopt;
  FrameFields fields{GetU64(payload, 0), GetU32(payload, 8),
                     payload.subspan(kFrameFixedBytes, timeLength),
                     payload.subspan(kFrameFixedBytes + timeLength)};
  if (fields.time.size() > kRecordTimeMost || fields.ax25.size() > kRecordFrameMost)
    return std::nullopt;
  return fields;
}

std::optional<std::pair<std::uint32_t, SidsStation>> StationIn(const Record& record) {
  const std::span<const std::uint8_t> payload = record.payload;
  if (record.kind != RecordKind::kStation || payload.size() < kStationFixedBytes ||
      payload.size() > kStationFixedBytes + kRecordCallsignMost)
    return std::nullopt;
  SidsStation station;
  station.norad = static_cast<std::int64_t>(GetU64(payload, 4));
  station.latitude = std::bit_cast<double>(GetU64(payload, 12));
  station.longitude = std::bit_cast<double>(GetU64(payload, 20));
  station.callsign.assign(payload.begin() + kStationFixedBytes, payload.end());
  return std::pair{GetU32(payload, 0), std::move(station)};
}

std::optional<std::uint64_t> MarkedSequence(const Record& record) {
  if ((record.kind != RecordKind::kSent && record.kind != RecordKind::kDropped) ||
      record.payload.size() < 8)
    return std::nullopt;
  return GetU64(record.payload, 0);
}

}  // namespace morvik
