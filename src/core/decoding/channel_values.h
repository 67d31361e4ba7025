// The engineering values of the channels, computed from a telemetry frame's field bytes as the
// channel table describes them: value = raw * multiply / divide + add, in double precision and in
// this order (the build keeps the compiler from fusing them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "decoding/channel_table.h"

namespace morvik {

// The field bytes of a frame: FrameBuffer kFirstFieldIndex to kLastFieldIndex.
using FieldSpan = std::span<const std::uint8_t, kFieldBytes>;

// The value of a channel read from a frame field (channels 0 to kFrameFieldChannelCount - 1).
double FieldChannelValue(const ChannelDefinition& channel, FieldSpan fields);

// Every channel read from a frame field, values[c] for channel c: the table unrolled at compile
// time, the fast path of the record store.
void DecodeFieldChannels(FieldSpan fields, double* values);

// The computed field magnitude F from the magnetometer's three axes.
double FieldMagnitude(double x, double y, double z);

// The heading from the magnetometer's x and y, or nullopt when both are 0.
std::optional<double> Heading(double x, double y);

}  // namespace morvik
