// The 45 telemetry channels of Morvik-1: name, unit, display group, the frame field each is read
// from, the scaling to engineering units and the form in which the record view shows the value.
// Channels 0 to 43 have a slot in every TelemetryRecord; channel 44 has none.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace morvik {

inline constexpr int kChannelCount = 45;
inline constexpr int kRecordValueCount = 44;
inline constexpr std::size_t kChannelNameWidth = 19;

enum class ChannelSource : std::uint8_t {
  kByte,            // the byte value, 0 to 255
  kU16,             // GetU16
  kS16,             // GetS16
  kU24,             // GetU24
  kU32,             // GetU32
  kS32,             // GetS32
  kFieldMagnitude,  // from channels 22, 23 and 24 of the same record
  kHeading,         // from channels 22 and 23 of the same record
  kNone,            // never set
};

enum class ChannelShown : std::uint8_t { kUptime, kDate, kInteger, kFixed2, kNotShown };

// value = raw * multiply / divide + add, in double precision and in this order.
struct ChannelScaling {
  double multiply = 1.0;
  double divide = 1.0;
  double add = 0.0;
};

struct ChannelDefinition {
  std::string_view name;  // padded with blanks to 19 characters
  std::string_view unit;
  std::string_view group;
  ChannelSource source;
  // FrameBuffer index of the field's first byte; for a derived channel the first of the three
  // channels (x, y, z) it is computed from; 0 for channels that are never set.
  int index;
  ChannelScaling scaling;
  ChannelShown shown;
};

namespace channel_detail {

using S = ChannelSource;
using W = ChannelShown;
inline constexpr ChannelScaling kRaw{};
inline constexpr ChannelScaling kMilli{1.0, 1000.0, 0.0};
inline constexpr ChannelScaling kCentiDegrees{1.0, 100.0, 0.0};
inline constexpr ChannelScaling kCurrent{0.005237, 1.0, 0.0};
inline constexpr ChannelScaling kSunVector{1.0, 16384.0, 0.0};
inline constexpr ChannelScaling kMagnetometer{0.5, 10.0, 0.0};
inline constexpr ChannelScaling kGyroscope{0.0125, 1.0, 0.0};
inline constexpr ChannelScaling kFineGyro{256.0 / 6300.0, 65536.0, 0.0};
inline constexpr ChannelScaling kWheel{0.3, 1.0, 0.0};
inline constexpr std::string_view kPlatform = "Platform";
inline constexpr std::string_view kMemory = "Mem / CDH / Thermal";
inline constexpr std::string_view kPower = "Power";
inline constexpr std::string_view kAdcs = "ADCS";
inline constexpr std::string_view kX = "X-Axis";
inline constexpr std::string_view kY = "Y-Axis";
inline constexpr std::string_view kZ = "Z-Axis";
inline constexpr std::string_view kPayload = "Payload";
inline constexpr std::string_view kMagneticField = "Magnetic field (calculated)";
inline constexpr std::string_view kQth = "Satellite at QTH";

}  // namespace channel_detail

inline constexpr std::array<ChannelDefinition, kChannelCount> kChannelTable = [] {
  using namespace channel_detail;
  return std::array<ChannelDefinition, kChannelCount>{{
      {"uptime             ", "s", kPlatform, S::kU32, 23, kRaw, W::kUptime},
      {"realtime clock     ", "s", kPlatform, S::kU32, 27, kRaw, W::kDate},
      {"reset count        ", "", kPlatform, S::kU24, 31, kRaw, W::kInteger},
      {"current mode       ", "", kPlatform, S::kByte, 34, kRaw, W::kInteger},
      {"last boot reason   ", "", kPlatform, S::kU32, 35, kRaw, W::kInteger},
      {"free heap bytes    ", "", kMemory, S::kU32, 41, kRaw, W::kInteger},
      {"last sequence no.  ", "", kMemory, S::kU16, 47, kRaw, W::kInteger},
      {"antenna deploy stat", "", kMemory, S::kByte, 51, kRaw, W::kInteger},
      {"low voltage counter", "", kPower, S::kU16, 54, kRaw, W::kInteger},
      {"nice battery       ", "V", kPower, S::kU16, 56, kMilli, W::kFixed2},
      {"raw battery        ", "V", kPower, S::kU16, 58, kMilli, W::kFixed2},
      {"battery current    ", "A", kPower, S::kU16, 60, kCurrent, W::kFixed2},
      {"PCM 3v3 voltage    ", "V", kPower, S::kU16, 62, {0.003988, 1.0, 0.0}, W::kFixed2},
      {"PCM 3v3 current    ", "A", kPower, S::kU16, 64, kCurrent, W::kFixed2},
      {"PCM 5v voltage     ", "V", kPower, S::kU16, 66, {0.005865, 1.0, 0.0}, W::kFixed2},
      {"PCM 5v current     ", "A", kPower, S::kU16, 68, kCurrent, W::kFixed2},
      {"CPU temp           ", "C", kMemory, S::kS16, 72, kCentiDegrees, W::kFixed2},
      {"mirror cell temp   ", "C", kMemory, S::kS16, 74, kCentiDegrees, W::kFixed2},
      {"mode               ", "", kAdcs, S::kU32, 78, kRaw, W::kInteger},
      {"sun vector x       ", "", kX, S::kS16, 82, kSunVector, W::kFixed2},
      {"sun vector y       ", "", kY, S::kS16, 84, kSunVector, W::kFixed2},
      {"sun vector z       ", "", kZ, S::kS16, 86, kSunVector, W::kFixed2},
      {"magnetometer x     ", "nT", kX, S::kS16, 88, kMagnetometer, W::kFixed2},
      {"magnetometer y     ", "nT", kY, S::kS16, 90, kMagnetometer, W::kFixed2},
      {"magnetometer z     ", "nT", kZ, S::kS16, 92, kMagnetometer, W::kFixed2},
      {"gyroscope x        ", "deg/s", kX, S::kS16, 94, kGyroscope, W::kFixed2},
      {"gyroscope y        ", "deg/s", kY, S::kS16, 96, kGyroscope, W::kFixed2},
      {"gyroscope z        ", "deg/s", kZ, S::kS16, 98, kGyroscope, W::kFixed2},
      {"IMU temp           ", "C", kAdcs, S::kS16, 100, {0.14, 1.0, 25.0}, W::kFixed2},
      {"fine gyro x        ", "deg/s", kX, S::kS32, 102, kFineGyro, W::kFixed2},
      {"fine gyro y        ", "deg/s", kY, S::kS32, 106, kFineGyro, W::kFixed2},
      {"fine gyro z        ", "deg/s", kZ, S::kS32, 110, kFineGyro, W::kFixed2},
      {"wheel 1            ", "rad/s", kAdcs, S::kS16, 114, kWheel, W::kFixed2},
      {"wheel 2            ", "rad/s", kAdcs, S::kS16, 116, kWheel, W::kFixed2},
      {"wheel 3            ", "rad/s", kAdcs, S::kS16, 118, kWheel, W::kFixed2},
      {"wheel 4            ", "rad/s", kAdcs, S::kS16, 120, kWheel, W::kFixed2},
      {"experiments run    ", "", kPayload, S::kU16, 124, kRaw, W::kInteger},
      {"experiments failed ", "", kPayload, S::kU16, 126, kRaw, W::kInteger},
      {"last experiment run", "", kPayload, S::kU16, 128, kRaw, W::kInteger},
      {"current state      ", "", kPayload, S::kByte, 130, kRaw, W::kInteger},
      {"calc. mag. field F ", "nT", kMagneticField, S::kFieldMagnitude, 22, kRaw, W::kFixed2},
      {"heading            ", "deg", kMagneticField, S::kHeading, 22, kRaw, W::kFixed2},
      {"Azimut             ", "deg", kQth, S::kNone, 0, kRaw, W::kFixed2},
      {"Elevation          ", "deg", kQth, S::kNone, 0, kRaw, W::kFixed2},
      {"Illumination       ", "%", kQth, S::kNone, 0, kRaw, W::kNotShown},
  }};
}();

// The channel's name without its padding blanks: how limits.ini and the alarm list name it.
constexpr std::string_view ChannelNameWithoutPadding(int channel) {
  const std::string_view name = kChannelTable[channel].name;
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// Bytes a field source occupies in the frame (0 for channels without a frame field).
constexpr int FieldWidth(ChannelSource source) {
  switch (source) {
    case ChannelSource::kByte:
      return 1;
    case ChannelSource::kU16:
    case ChannelSource::kS16:
      return 2;
    case ChannelSource::kU24:
      return 3;
    case ChannelSource::kU32:
    case ChannelSource::kS32:
      return 4;
    default:
      return 0;
  }
}

// The first channel of a source kind, -1 when the table has none.
constexpr int ChannelOfSource(ChannelSource source) {
  for (int c = 0; c < kChannelCount; ++c) {
    if (kChannelTable[c].source == source) return c;
  }
  return -1;
}

inline constexpr int kFieldMagnitudeChannel = ChannelOfSource(ChannelSource::kFieldMagnitude);
inline constexpr int kHeadingChannel = ChannelOfSource(ChannelSource::kHeading);
// The magnetometer's x axis; y and z follow it. The derived channels name it as their input.
inline constexpr int kMagnetometerXChannel = kChannelTable[kFieldMagnitudeChannel].index;
static_assert(kChannelTable[kHeadingChannel].index == kMagnetometerXChannel);

// The satellite as the station sees it, computed from its orbit and never read from a frame:
// azimuth and elevation have a slot in every record, which holds 0; illumination has none.
inline constexpr int kAzimuthChannel = 42;
inline constexpr int kElevationChannel = 43;
inline constexpr int kIlluminationChannel = 44;
static_assert(kChannelTable[kAzimuthChannel].group == channel_detail::kQth &&
              kChannelTable[kElevationChannel].group == channel_detail::kQth &&
              kChannelTable[kIlluminationChannel].group == channel_detail::kQth &&
              kIlluminationChannel == kRecordValueCount);

// The channels read from a frame field come first: 0 to kFrameFieldChannelCount - 1.
inline constexpr int kFrameFieldChannelCount = [] {
  int count = 0;
  while (count < kChannelCount && FieldWidth(kChannelTable[count].source) > 0) ++count;
  for (int c = count; c < kChannelCount; ++c) {
    if (FieldWidth(kChannelTable[c].source) > 0) throw "frame fields come first";
  }
  return count;
}();
static_assert(kMagnetometerXChannel + 2 < kFrameFieldChannelCount);

// The FrameBuffer indices that the frame fields span, first and last byte.
inline constexpr int kFirstFieldIndex = [] {
  int first = kChannelTable[0].index;
  for (int c = 0; c < kFrameFieldChannelCount; ++c) first = std::min(first, kChannelTable[c].index);
  return first;
}();
inline constexpr int kLastFieldIndex = [] {
  int last = 0;
  for (int c = 0; c < kFrameFieldChannelCount; ++c) {
    last = std::max(last, kChannelTable[c].index + FieldWidth(kChannelTable[c].source) - 1);
  }
  return last;
}();
inline constexpr int kFieldBytes = kLastFieldIndex - kFirstFieldIndex + 1;

}  // namespace morvik
