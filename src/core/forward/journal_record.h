// The records of the forwarding queue's journal: a station (the callsign, position and NORAD
// number frames are heard with), a queued frame, a frame sent, a frame dropped and why.
//
// A record is framed as io/framed_record.h frames a journal's records, with the mark "MFQ1". A
// record cut short or damaged anywhere is no record: RecordIn finds none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "forward/sids_request.h"
#include "io/framed_record.h"

namespace morvik {

// The first byte of every record, where a scan past damage looks for the next one.
inline constexpr std::uint8_t kRecordMarkStart = 'M';
inline constexpr RecordFraming kForwardFraming{{kRecordMarkStart, 'F', 'Q', '1'}, 4};
// A record's mark, kind, length and checksum.
inline constexpr std::size_t kRecordFramingBytes = kFramingBytes;
inline constexpr std::size_t kRecordPayloadMost = kFramedPayloadMost;
inline constexpr std::size_t kRecordMost = kFramedRecordMost;
// The longest time text, AX.25 frame and callsign a record holds.
inline constexpr std::size_t kRecordTimeMost = 64;
inline constexpr std::size_t kRecordFrameMost = 65536;
inline constexpr std::size_t kRecordCallsignMost = 255;

enum class RecordKind : std::uint8_t { kStation = 1, kFrame = 2, kSent = 3, kDropped = 4 };

// Each appends one whole record to out. The caller keeps to the limits above.
void AppendStationRecord(std::vector<std::uint8_t>& out, std::uint32_t id,
                         const SidsStation& station);
void AppendFrameRecord(std::vector<std::uint8_t>& out, std::uint64_t sequence,
                       std::uint32_t station, const ForwardedFrame& frame);
// A frame sent or dropped (with its reason, of which the first 1024 bytes are kept).
void AppendMarker(std::vector<std::uint8_t>& out, RecordKind kind, std::uint64_t sequence,
                  std::string_view reason = {});

struct Record {
  RecordKind kind;
  std::span<const std::uint8_t> payload;
  std::size_t size;  // the framing included
};

// The whole, undamaged record at the start of bytes, if there is one.
std::optional<Record> RecordIn(std::span<const std::uint8_t> bytes);

// The contents of the records; nullopt for a payload that makes no sense.
struct FrameFields {
  std::uint64_t sequence;
  std::uint32_t station;
  std::span<const std::uint8_t> time;
  std::span<const std::uint8_t> ax25;
};
std::optional<FrameFields> FrameIn(const Record& record);
std::optional<std::pair<std::uint32_t, SidsStation>> StationIn(const Record& record);
// The sequence number a sent or dropped marker names.
std::optional<std::uint64_t> MarkedSequence(const Record& record);

}  // namespace morvik
