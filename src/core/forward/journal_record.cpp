#include "forward/journal_record.h"

#include <bit>

namespace morvik {

namespace {

constexpr std::size_t kMarkerReasonMost = 1024;

// The payloads. A station: its number (4), the NORAD number (8), latitude and longitude (8
// each, the doubles' bits) and the callsign. A frame: its sequence number (8), its station's
// number (4), the length of its time (1), the time and the AX.25 frame. Sent: the sequence
// number. Dropped: the sequence number and the reason.
constexpr std::size_t kStationFixedBytes = 4 + 8 + 8 + 8;
constexpr std::size_t kFrameFixedBytes = 8 + 4 + 1;
static_assert(kFrameFixedBytes + 255 + kRecordFrameMost <= kRecordPayloadMost);

std::size_t BeginRecord(std::vector<std::uint8_t>& out, RecordKind kind) {
  return BeginFramedRecord(out, kForwardFraming, static_cast<std::uint8_t>(kind));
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
  FinishFramedRecord(out, start);
}

void AppendFrameRecord(std::vector<std::uint8_t>& out, std::uint64_t sequence,
                       std::uint32_t station, const ForwardedFrame& frame) {
  const std::size_t start = BeginRecord(out, RecordKind::kFrame);
  PutU64(out, sequence);
  PutU32(out, station);
  out.push_back(static_cast<std::uint8_t>(frame.time.size()));
  out.insert(out.end(), frame.time.begin(), frame.time.end());
  out.insert(out.end(), frame.ax25.begin(), frame.ax25.end());
  FinishFramedRecord(out, start);
}

void AppendMarker(std::vector<std::uint8_t>& out, RecordKind kind, std::uint64_t sequence,
                  std::string_view reason) {
  const std::size_t start = BeginRecord(out, kind);
  PutU64(out, sequence);
  reason = reason.substr(0, kMarkerReasonMost);
  out.insert(out.end(), reason.begin(), reason.end());
  FinishFramedRecord(out, start);
}

std::optional<Record> RecordIn(std::span<const std::uint8_t> bytes) {
  const std::optional<FramedRecord> framed = FramedRecordIn(bytes, kForwardFraming);
  if (!framed) return std::nullopt;
  return Record{static_cast<RecordKind>(framed->kind), framed->payload, framed->size};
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
