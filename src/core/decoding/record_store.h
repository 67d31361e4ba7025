// The decoded telemetry records: slots numbered from 1, of which the first RecordCount are in use.
//
// Slots are never cleared. Forgetting the records only sets RecordCount to 0; a slot is
// overwritten when a new record is decoded into it, and the slots above RecordCount keep what
// earlier loads left there. A slot that has never been written reads as an empty record (no
// time, every value 0). The store grows with its records; it has no fixed capacity.
//
// A slot keeps what a record is made of, not its 44 values: the frame's field bytes, its time and
// the heading it was given (which depends on the frames before it). Values are computed from them
// when asked for, always to the same doubles; a year of records takes a third of the memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "decoding/channel_table.h"
#include "decoding/channel_values.h"
#include "decoding/timestamp_text.h"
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
  void Forget() { recordCount_ = 0; }

  // Raises RecordCount by one and writes the record into the slot it now names.
  void Append(const FieldBytes& fields, const TimestampText& timestamp, double heading);

  // Slot n (n >= 1), also above RecordCount.
  TelemetryRecord Record(std::int64_t n) const;
  // The value of channel c (0 to kRecordValueCount - 1) in slot n.
  double Value(std::int64_t n, int channel) const;
  std::string_view Timestamp(std::int64_t n) const;

  // Slots ever written, the bound of the memory the store holds.
  std::int64_t SlotsWritten() const { return slotsWritten_; }

 private:
  struct Slot {
    double heading;
    TimestampText timestamp;
    FieldBytes fields;
  };
  static_assert(std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>);
  // Slots live in segments that never move, so the store grows without copying its records.
  static constexpr std::int64_t kSegmentSlots =
      static_cast<std::int64_t>(kLargeBlockSize / sizeof(Slot));

  Slot* SlotAddress(std::int64_t index) const;
  const Slot* Written(std::int64_t n) const;

  std::vector<LargeBlock> segments_;
  std::int64_t slotsWritten_ = 0;
  std::int64_t recordCount_ = 0;
};

}  // namespace morvik
