#include "decoding/record_store.h"

#include <cassert>
#include <new>

namespace morvik {

namespace {

const TelemetryRecord kNeverWritten{};

}  // namespace

TelemetryRecord* RecordStore::SlotAddress(std::int64_t index) const {
  std::byte* segment = segments_[static_cast<std::size_t>(index / kSegmentSlots)]->bytes;
  return std::launder(reinterpret_cast<TelemetryRecord*>(segment) + index % kSegmentSlots);
}

TelemetryRecord& RecordStore::AppendSlot() {
  ++recordCount_;
  if (slotsWritten_ < recordCount_) {
    if (slotsWritten_ % kSegmentSlots == 0) {
      segments_.push_back(std::make_unique_for_overwrite<Segment>());
    }
    slotsWritten_ = recordCount_;
    std::byte* segment =
        segments_[static_cast<std::size_t>((recordCount_ - 1) / kSegmentSlots)]->bytes;
    new (reinterpret_cast<TelemetryRecord*>(segment) + (recordCount_ - 1) % kSegmentSlots)
        TelemetryRecord{};
  }
  return *SlotAddress(recordCount_ - 1);
}

const TelemetryRecord& RecordStore::Slot(std::int64_t n) const {
  assert(n >= 1);
  if (n > slotsWritten_) return kNeverWritten;
  return *SlotAddress(n - 1);
}

}  // namespace morvik
