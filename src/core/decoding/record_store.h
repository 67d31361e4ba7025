// The decoded telemetry records: slots numbered from 1, of which the first RecordCount are in use.
//
// Slots are never cleared. Forgetting the records only sets RecordCount to 0; a slot is
// overwritten when a new record is decoded into it, and the slots above RecordCount keep what
// earlier loads left there. A slot that has never been written reads as an empty record (no
// time, every value 0). The store grows with its records; it has no fixed capacity.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "decoding/channel_table.h"
#include "decoding/timestamp_text.h"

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

  // Raises RecordCount by one and returns the slot it now names, as it stands.
  TelemetryRecord& AppendSlot();

  // Slot n (n >= 1), also above RecordCount.
  const TelemetryRecord& Slot(std::int64_t n) const;

  // Slots ever written, the bound of the memory the store holds.
  std::int64_t SlotsWritten() const { return slotsWritten_; }

 private:
  // Slots live in segments that never move, so the store grows without copying its records. A
  // segment's memory is left as it comes until a slot of it is first used: a slot is made empty
  // just before it is written, so a year of records is written once, not zeroed first.
  static constexpr std::int64_t kSegmentSlots = 4096;
  struct Segment {
    alignas(TelemetryRecord) std::byte bytes[sizeof(TelemetryRecord) * kSegmentSlots];
  };
  static_assert(std::is_trivially_destructible_v<TelemetryRecord>);

  TelemetryRecord* SlotAddress(std::int64_t index) const;

  std::vector<std::unique_ptr<Segment>> segments_;
  std::int64_t slotsWritten_ = 0;
  std::int64_t recordCount_ = 0;
};

}  // namespace morvik
