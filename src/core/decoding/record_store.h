// The decoded telemetry records: slots numbered from 1, of which the first RecordCount are in use.
//
// Slots are never cleared. Forgetting the records only sets RecordCount to 0; a slot is
// overwritten when a new record is decoded into it, and the slots above RecordCount keep what
// earlier loads left there. A slot that has never been written reads as an empty record (no
// time, every value 0). The store grows with its records; it has no fixed capacity.
//
// A slot keeps what a record is made of, not its 44 values: the frame's bytes from FrameBuffer 2
// to its fields' end (with the buffer's earlier bytes where the frame was shorter), its time,
// FrameLength and the heading it was given (which depends on the frames before it). Values are
// computed from them when asked for, always to the same doubles. The frames of the records
// 1 to RecordCount are also the lines of the telemetry dump: a frame longer than its fields keeps
// the rest in a store of its own, which forgetting the records empties.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "decoding/channel_table.h"
#include "decoding/channel_values.h"
#include "decoding/frame_state.h"
#include "decoding/timestamp_text.h"
#include "memory/block_supply.h"
#include "memory/byte_arena.h"
#include "memory/large_block.h"

namespace morvik {

struct TelemetryRecord {
  TimestampText timestamp;
  std::array<double, kRecordValueCount> values{};
};

class RecordStore {
 public:
  std::int64_t RecordCount() const { return recordCount_; }

  // Forgets the records without clearing their slots.
  void Forget();

  // Raises RecordCount by one and writes the frame now in the frame state, with its time, into
  // the slot it now names.
  void Append(const FrameState& frame, double heading);

  // Slot n (n >= 1), also above RecordCount.
  TelemetryRecord Record(std::int64_t n) const;
  // The value of channel c (0 to kRecordValueCount - 1) in slot n.
  double Value(std::int64_t n, int channel) const;
  std::string_view Timestamp(std::int64_t n) const;

  // The AX.25 frame of record n (1 to RecordCount), FrameBuffer 2 to its FrameLength, in at most
  // two pieces: visit(std::span<const std::uint8_t>) is called for each.
  template <typename Visit>
  void VisitFrame(std::int64_t n, Visit&& visit) const {
    const Slot& slot = *SlotAddress(n - 1);
    const std::size_t length = slot.frameLength > 1 ? slot.frameLength - 1u : 0u;
    const std::size_t inSlot = std::min(length, kSlotFrameBytes);
    visit(std::span<const std::uint8_t>(slot.frame.data(), inSlot));
    if (length > inSlot) visit(longFrames_.Piece(slot.longFrameAt, length - inSlot));
  }
  // The bytes of the frames of records 1 to RecordCount.
  std::size_t FrameBytes() const { return frameBytes_; }

 private:
  static constexpr std::size_t kSlotFrameBytes = kLastFieldIndex - 1;
  struct Slot {
    double heading;
    TimestampText timestamp;
    std::uint16_t frameLength;
    std::array<std::uint8_t, kSlotFrameBytes> frame;  // FrameBuffer 2 to kLastFieldIndex
    ByteArena::Place longFrameAt;  // where the frame's bytes after the fields are in longFrames_

    FieldSpan Fields() const {
      return FieldSpan(frame.data() + (kFirstFieldIndex - 2), kFieldBytes);
    }
  };
  static_assert(std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>);
  // Slots live in segments that never move, so the store grows without copying its records.
  static constexpr std::int64_t kSegmentSlots =
      static_cast<std::int64_t>(kLargeBlockSize / sizeof(Slot));

  Slot* SlotAddress(std::int64_t index) const;
  const Slot* Written(std::int64_t n) const;

  BlockSupply blocks_;
  std::vector<LargeBlock> segments_;
  std::int64_t slotsWritten_ = 0;
  std::int64_t recordCount_ = 0;
  ByteArena longFrames_;
  std::size_t frameBytes_ = 0;
};

}  // namespace morvik
