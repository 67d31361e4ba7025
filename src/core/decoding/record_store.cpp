#include "decoding/record_store.h"

#include <cassert>

namespace morvik {

namespace {

const TelemetryRecord kNeverWritten{};

}  // namespace

TelemetryRecord& RecordStore::AppendSlot() {
  ++recordCount_;
  if (slotsWritten_ < recordCount_) {
    if (slotsWritten_ % kSegmentSlots == 0) segments_.push_back(std::make_unique<Segment>());
    slotsWritten_ = recordCount_;
  }
  const std::int64_t i = recordCount_ - 1;
  return (*segments_[static_cast<std::size_t>(i / kSegmentSlots)])[static_cast<std::size_t>(
      i % kSegmentSlots)];
}

const TelemetryRecord& RecordStore::Slot(std::int64_t n) const {
  assert(n >= 1);
  if (n > slotsWritten_) return kNeverWritten;
  const std::int64_t i = n - 1;
  return (*segments_[static_cast<std::size_t>(i / kSegmentSlots)])[static_cast<std::size_t>(
      i % kSegmentSlots)];
}

}  // namespace morvik
