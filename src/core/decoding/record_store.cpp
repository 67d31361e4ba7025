#include "decoding/record_store.h"

#include <cassert>
#include <new>

namespace morvik {

RecordStore::Slot* RecordStore::SlotAddress(std::int64_t index) const {
  std::byte* segment = segments_[static_cast<std::size_t>(index / kSegmentSlots)].Data();
  return std::launder(reinterpret_cast<Slot*>(segment) + index % kSegmentSlots);
}

const RecordStore::Slot* RecordStore::Written(std::int64_t n) const {
  assert(n >= 1);
  return n <= slotsWritten_ ? SlotAddress(n - 1) : nullptr;
}

void RecordStore::Append(const FieldBytes& fields, const TimestampText& timestamp, double heading) {
  const std::int64_t index = recordCount_++;
  if (index == slotsWritten_) {
    if (index % kSegmentSlots == 0) segments_.push_back(LargeBlock::Allocate());
    std::byte* segment = segments_.back().Data();
    new (reinterpret_cast<Slot*>(segment) + index % kSegmentSlots) Slot{heading, timestamp, fields};
    ++slotsWritten_;
    return;
  }
  *SlotAddress(index) = Slot{heading, timestamp, fields};
}

TelemetryRecord RecordStore::Record(std::int64_t n) const {
  TelemetryRecord record;
  const Slot* slot = Written(n);
  if (slot == nullptr) return record;
  record.timestamp = slot->timestamp;
  double* values = record.values.data();
  DecodeFieldChannels(slot->fields, values);
  for (int c = kFrameFieldChannelCount; c < kRecordValueCount; ++c) {
    const ChannelSpec& spec = kChannelTable[c];
    if (spec.source == ChannelSource::kFieldMagnitude) {
      values[c] =
          FieldMagnitude(values[spec.index], values[spec.index + 1], values[spec.index + 2]);
    } else if (spec.source == ChannelSource::kHeading) {
      values[c] = slot->heading;
    }
  }
  return record;
}

double RecordStore::Value(std::int64_t n, int channel) const {
  const Slot* slot = Written(n);
  if (slot == nullptr) return 0.0;
  const ChannelSpec& spec = kChannelTable[channel];
  switch (spec.source) {
    case ChannelSource::kFieldMagnitude:
      return FieldMagnitude(FieldChannelValue(kChannelTable[spec.index], slot->fields),
                            FieldChannelValue(kChannelTable[spec.index + 1], slot->fields),
                            FieldChannelValue(kChannelTable[spec.index + 2], slot->fields));
    case ChannelSource::kHeading:
      return slot->heading;
    case ChannelSource::kNone:
      return 0.0;
    default:
      return FieldChannelValue(spec, slot->fields);
  }
}

std::string_view RecordStore::Timestamp(std::int64_t n) const {
  const Slot* slot = Written(n);
  return slot == nullptr ? std::string_view() : slot->timestamp.View();
}

}  // namespace morvik
