/*
 * Keeps each frame's raw bytes in a slot and works out channel values when they are read. Append
 * fills the next slot and puts the bytes past the fields into longFrames_; Record, Value and
 * Timestamp go through Written, which yields null for a slot never written. Forget sets
 * recordCount_ to 0 but leaves slotsWritten_ alone, so old slots are reused and stay readable
 * until overwritten.
 */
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

void RecordStore::Forget() {
  recordCount_ = 0;
  longFrames_.Clear();
  frameBytes_ = 0;
}

void RecordStore::Append(const FrameState& frame, double heading) {
  const std::int64_t index = recordCount_++;
  Slot* slot = nullptr;
  // After five records and Forget, index is 0 and slotsWritten_ is 5, so slot 0 is overwritten in
  // place; a slot is constructed only when the two are equal.
  if (index == slotsWritten_) {
    // A multiple of kSegmentSlots is the first slot of a segment not taken yet.
    if (index % kSegmentSlots == 0) segments_.push_back(blocks_.Take());
    slot = new (reinterpret_cast<Slot*>(segments_.back().Data()) + index % kSegmentSlots) Slot;
    ++slotsWritten_;
  } else {
    slot = SlotAddress(index);
  }
  const FrameBuffer& buffer = frame.Buffer();
  slot->heading = heading;
  slot->timestamp = frame.CurrentTimestamp();
  slot->frameLength = static_cast<std::uint16_t>(frame.Length());
  // Copied to the fields' end even for a shorter frame, so the slot decodes the same buffer bytes
  // the frame state held.
  const auto kept = buffer.Bytes(2, kLastFieldIndex);
  std::copy(kept.begin(), kept.end(), slot->frame.begin());
  // Bytes returns an empty span when the frame ends within the fields.
  slot->longFrameAt = longFrames_.Append(buffer.Bytes(kLastFieldIndex + 1, frame.Length()));
  frameBytes_ += frame.Length() > 1 ? static_cast<std::size_t>(frame.Length() - 1) : 0;
}

TelemetryRecord RecordStore::Record(std::int64_t n) const {
  TelemetryRecord record;
  const Slot* slot = Written(n);
  if (slot == nullptr) return record;
  record.timestamp = slot->timestamp;
  double* values = record.values.data();
  // The field channels come first because a magnitude below reads three of them back from values.
  DecodeFieldChannels(slot->Fields(), values);
  for (int c = kFrameFieldChannelCount; c < kRecordValueCount; ++c) {
    const ChannelDefinition& definition = kChannelTable[c];
    if (definition.source == ChannelSource::kFieldMagnitude) {
      values[c] = FieldMagnitude(values[definition.index], values[definition.index + 1],
                                 values[definition.index + 2]);
    } else if (definition.source == ChannelSource::kHeading) {
      values[c] = slot->heading;
    }
  }
  return record;
}

double RecordStore::Value(std::int64_t n, int channel) const {
  const Slot* slot = Written(n);
  if (slot == nullptr) return 0.0;
  const ChannelDefinition& definition = kChannelTable[channel];
  switch (definition.source) {
    case ChannelSource::kFieldMagnitude:
      return FieldMagnitude(FieldChannelValue(kChannelTable[definition.index], slot->Fields()),
                            FieldChannelValue(kChannelTable[definition.index + 1], slot->Fields()),
                            FieldChannelValue(kChannelTable[definition.index + 2], slot->Fields()));
    case ChannelSource::kHeading:
      return slot->heading;
    case ChannelSource::kNone:
      return 0.0;
    default:
      return FieldChannelValue(definition, slot->Fields());
  }
}

std::string_view RecordStore::Timestamp(std::int64_t n) const {
  const Slot* slot = Written(n);
  return slot == nullptr ? std::string_view() : slot->timestamp.View();
}

}  // namespace morvik
