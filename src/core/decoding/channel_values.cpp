/*
 * Turns big-endian field bytes into engineering values by two routes that share RawField: one
 * picks the channel at run time, the other is unrolled from the table for all frame fields at
 * once. Both must apply the scaling in the same order, or a channel's value could depend on the
 * route taken. The magnitude and heading are computed from values that are already scaled.
 */
#include "decoding/channel_values.h"

#include <cmath>
#include <utility>

namespace morvik {

namespace {

// The heading is computed with this value of pi, not the full-precision one.
constexpr double kHeadingPi = 3.14159265242;

template <ChannelSource kSource>
double RawField(const std::uint8_t* p) {
  if constexpr (kSource == ChannelSource::kByte) {
    return p[0];
  } else if constexpr (kSource == ChannelSource::kU16) {
    return (p[0] << 8) | p[1];
  } else if constexpr (kSource == ChannelSource::kS16) {
    // The 16 bits are assembled unsigned and then reinterpreted: FF 38 is 65336, which becomes
    // -200.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
  } else if constexpr (kSource == ChannelSource::kU24) {
    return (p[0] << 16) | (p[1] << 8) | p[2];
  } else if constexpr (kSource == ChannelSource::kU32) {
    // Each byte is widened before the shift, because a uint8_t promotes to int and 0x80 << 24 does
    // not fit a signed int.
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
  } else {
    static_assert(kSource == ChannelSource::kS32);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 24) |
                                     (static_cast<std::uint32_t>(p[1]) << 16) |
                                     (static_cast<std::uint32_t>(p[2]) << 8) | p[3]);
  }
}

template <int kChannel>
double ChannelValueOf(FieldSpan fields) {
  constexpr ChannelDefinition definition = kChannelTable[kChannel];
  // Table indices count from the frame buffer, the span from kFirstFieldIndex (23): channel 9 at
  // index 56 is read at offset 33. Bytes 0F A0 give 4000, scaled to 4.0 V.
  const double raw =
      RawField<definition.source>(fields.data() + (definition.index - kFirstFieldIndex));
  return raw * definition.scaling.multiply / definition.scaling.divide + definition.scaling.add;
}

}  // namespace

double FieldChannelValue(const ChannelDefinition& channel, FieldSpan fields) {
  const std::uint8_t* p = fields.data() + (channel.index - kFirstFieldIndex);
  double raw = 0.0;
  switch (channel.source) {
    case ChannelSource::kByte:
      raw = RawField<ChannelSource::kByte>(p);
      break;
    case ChannelSource::kU16:
      raw = RawField<ChannelSource::kU16>(p);
      break;
    case ChannelSource::kS16:
      raw = RawField<ChannelSource::kS16>(p);
      break;
    case ChannelSource::kU24:
      raw = RawField<ChannelSource::kU24>(p);
      break;
    case ChannelSource::kU32:
      raw = RawField<ChannelSource::kU32>(p);
      break;
    case ChannelSource::kS32:
      raw = RawField<ChannelSource::kS32>(p);
      break;
    default:
      return 0.0;
  }
  return raw * channel.scaling.multiply / channel.scaling.divide + channel.scaling.add;
}

// values needs room for kFrameFieldChannelCount doubles; the slots of derived channels are left
// untouched.
void DecodeFieldChannels(FieldSpan fields, double* values) {
  [&]<int... kChannels>(std::integer_sequence<int, kChannels...>) {
    ((values[kChannels] = ChannelValueOf<kChannels>(fields)), ...);
  }
  (std::make_integer_sequence<int, kFrameFieldChannelCount>{});
}

double FieldMagnitude(double x, double y, double z) {
  return std::sqrt(x * x + y * y + z * z);
}

// Splitting on the sign of y keeps the division away from zero and picks the half circle: (1, 1)
// gives 90 - 45 = 45, (1, -1) gives 270 + 45 = 315.
std::optional<double> Heading(double x, double y) {
  if (y > 0) return 90 - (std::atan(x / y) * 180) / kHeadingPi;
  if (y < 0) return 270 - (std::atan(x / y) * 180) / kHeadingPi;
  if (x < 0) return 180.0;
  if (x > 0) return 0.0;
  return std::nullopt;
}

}  // namespace morvik
