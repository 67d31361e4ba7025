// Records for the tests of the record store and its views, stated as the raw channel values a
// telemetry frame carries.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "decoding/channel_values.h"
#include "decoding/record_store.h"
#include "support/frame_builder.h"

namespace morvik::testing {

// The field bytes of a frame: FrameBuffer kFirstFieldIndex to kLastFieldIndex.
using FieldBytes = std::array<std::uint8_t, kFieldBytes>;

// The field bytes of an AX.25 frame (element i stands at FrameBuffer index i + 2); bytes the frame
// does not reach are 0.
inline FieldBytes FieldsOf(const Bytes& ax25) {
  FieldBytes fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(kFirstFieldIndex - 2) + i;
    if (at < ax25.size()) fields[i] = ax25[at];
  }
  return fields;
}

// Appends the record of a frame (its AX.25 bytes) with the given time and heading.
inline void AppendRecord(RecordStore& records, std::string_view time, const Bytes& ax25,
                         double heading = 0.0) {
  FrameState frame;
  frame.TakeAx25Frame(ax25);
  frame.SetTimestamp(time);
  records.Append(frame, heading);
}

// Appends the record of a telemetry frame with the given time and heading.
inline void AppendRecord(RecordStore& records, std::string_view time,
                         const TelemetryFrame& frame = TelemetryFrame(), double heading = 0.0) {
  AppendRecord(records, time, frame.Ax25(), heading);
}

}  // namespace morvik::testing
