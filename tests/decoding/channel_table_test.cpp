// The 45 telemetry channels, checked against a copy of the table written out by hand, and the
// scaling of every frame channel from a frame's field bytes checked against its formula written
// out.
#include "decoding/channel_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "decoding/channel_values.h"
#include "support/frame_builder.h"
#include "support/record_builder.h"

namespace morvik::testing {
namespace {

using S = ChannelSource;
using W = ChannelShown;
using Formula = double (*)(double);

struct ExpectedChannel {
  int channel;
  const char* name;
  const char* unit;
  const char* group;
  ChannelSource source;
  int index;
  ChannelShown shown;
  Formula value;  // nullptr for the channels without a frame field
};

double Same(double r) {
  return r;
}

const std::vector<ExpectedChannel>& Expected() {
  static const std::vector<ExpectedChannel> table = {
      {0, "uptime             ", "s", "Platform", S::kU32, 23, W::kUptime, Same},
      {1, "realtime clock     ", "s", "Platform", S::kU32, 27, W::kDate, Same},
      {2, "reset count        ", "", "Platform", S::kU24, 31, W::kInteger, Same},
      {3, "current mode       ", "", "Platform", S::kByte, 34, W::kInteger, Same},
      {4, "last boot reason   ", "", "Platform", S::kU32, 35, W::kInteger, Same},
      {5, "free heap bytes    ", "", "Mem / CDH / Thermal", S::kU32, 41, W::kInteger, Same},
      {6, "last sequence no.  ", "", "Mem / CDH / Thermal", S::kU16, 47, W::kInteger, Same},
      {7, "antenna deploy stat", "", "Mem / CDH / Thermal", S::kByte, 51, W::kInteger, Same},
      {8, "low voltage counter", "", "Power", S::kU16, 54, W::kInteger, Same},
      {9, "nice battery       ", "V", "Power", S::kU16, 56, W::kFixed2,
       [](double r) { return r / 1000; }},
      {10, "raw battery        ", "V", "Power", S::kU16, 58, W::kFixed2,
       [](double r) { return r / 1000; }},
      {11, "battery current    ", "A", "Power", S::kU16, 60, W::kFixed2,
       [](double r) { return r * 0.005237; }},
      {12, "PCM 3v3 voltage    ", "V", "Power", S::kU16, 62, W::kFixed2,
       [](double r) { return r * 0.003988; }},
      {13, "PCM 3v3 current    ", "A", "Power", S::kU16, 64, W::kFixed2,
       [](double r) { return r * 0.005237; }},
      {14, "PCM 5v voltage     ", "V", "Power", S::kU16, 66, W::kFixed2,
       [](double r) { return r * 0.005865; }},
      {15, "PCM 5v current     ", "A", "Power", S::kU16, 68, W::kFixed2,
       [](double r) { return r * 0.005237; }},
      {16, "CPU temp           ", "C", "Mem / CDH / Thermal", S::kS16, 72, W::kFixed2,
       [](double r) { return r / 100; }},
      {17, "mirror cell temp   ", "C", "Mem / CDH / Thermal", S::kS16, 74, W::kFixed2,
       [](double r) { return r / 100; }},
      {18, "mode               ", "", "ADCS", S::kU32, 78, W::kInteger, Same},
      {19, "sun vector x       ", "", "X-Axis", S::kS16, 82, W::kFixed2,
       [](double r) { return r / 16384; }},
      {20, "sun vector y       ", "", "Y-Axis", S::kS16, 84, W::kFixed2,
       [](double r) { return r / 16384; }},
      {21, "sun vector z       ", "", "Z-Axis", S::kS16, 86, W::kFixed2,
       [](double r) { return r / 16384; }},
      {22, "magnetometer x     ", "nT", "X-Axis", S::kS16, 88, W::kFixed2,
       [](double r) { return r * 0.5 / 10; }},
      {23, "magnetometer y     ", "nT", "Y-Axis", S::kS16, 90, W::kFixed2,
       [](double r) { return r * 0.5 / 10; }},
      {24, "magnetometer z     ", "nT", "Z-Axis", S::kS16, 92, W::kFixed2,
       [](double r) { return r * 0.5 / 10; }},
      {25, "gyroscope x        ", "deg/s", "X-Axis", S::kS16, 94, W::kFixed2,
       [](double r) { return r * 0.0125; }},
      {26, "gyroscope y        ", "deg/s", "Y-Axis", S::kS16, 96, W::kFixed2,
       [](double r) { return r * 0.0125; }},
      {27, "gyroscope z        ", "deg/s", "Z-Axis", S::kS16, 98, W::kFixed2,
       [](double r) { return r * 0.0125; }},
      {28, "IMU temp           ", "C", "ADCS", S::kS16, 100, W::kFixed2,
       [](double r) { return r * 0.14 + 25; }},
      {29, "fine gyro x        ", "deg/s", "X-Axis", S::kS32, 102, W::kFixed2,
       [](double r) { return r * (256.0 / 6300.0) / 65536; }},
      {30, "fine gyro y        ", "deg/s", "Y-Axis", S::kS32, 106, W::kFixed2,
       [](double r) { return r * (256.0 / 6300.0) / 65536; }},
      {31, "fine gyro z        ", "deg/s", "Z-Axis", S::kS32, 110, W::kFixed2,
       [](double r) { return r * (256.0 / 6300.0) / 65536; }},
      {32, "wheel 1            ", "rad/s", "ADCS", S::kS16, 114, W::kFixed2,
       [](double r) { return r * 0.3; }},
      {33, "wheel 2            ", "rad/s", "ADCS", S::kS16, 116, W::kFixed2,
       [](double r) { return r * 0.3; }},
      {34, "wheel 3            ", "rad/s", "ADCS", S::kS16, 118, W::kFixed2,
       [](double r) { return r * 0.3; }},
      {35, "wheel 4            ", "rad/s", "ADCS", S::kS16, 120, W::kFixed2,
       [](double r) { return r * 0.3; }},
      {36, "experiments run    ", "", "Payload", S::kU16, 124, W::kInteger, Same},
      {37, "experiments failed ", "", "Payload", S::kU16, 126, W::kInteger, Same},
      {38, "last experiment run", "", "Payload", S::kU16, 128, W::kInteger, Same},
      {39, "current state      ", "", "Payload", S::kByte, 130, W::kInteger, Same},
      {40, "calc. mag. field F ", "nT", "Magnetic field (calculated)", S::kFieldMagnitude, 22,
       W::kFixed2, nullptr},
      {41, "heading            ", "deg", "Magnetic field (calculated)", S::kHeading, 22, W::kFixed2,
       nullptr},
      {42, "Azimut             ", "deg", "Satellite at QTH", S::kNone, 0, W::kFixed2, nullptr},
      {43, "Elevation          ", "deg", "Satellite at QTH", S::kNone, 0, W::kFixed2, nullptr},
      {44, "Illumination       ", "%", "Satellite at QTH", S::kNone, 0, W::kNotShown, nullptr},
  };
  return table;
}

TEST(ChannelTableTest, MatchesTheChannelList) {
  ASSERT_EQ(kChannelTable.size(), Expected().size());
  ASSERT_EQ(kChannelCount, 45);
  ASSERT_EQ(kRecordValueCount, 44);
  for (const ExpectedChannel& e : Expected()) {
    SCOPED_TRACE("channel " + std::to_string(e.channel));
    const ChannelDefinition& row = kChannelTable[static_cast<std::size_t>(e.channel)];
    EXPECT_EQ(row.name, e.name);
    EXPECT_EQ(row.unit, e.unit);
    EXPECT_EQ(row.group, e.group);
    EXPECT_EQ(row.source, e.source);
    EXPECT_EQ(row.index, e.index);
    EXPECT_EQ(row.shown, e.shown);
  }
}

TEST(ChannelTableTest, EveryNameIsNineteenCharacters) {
  for (const ChannelDefinition& row : kChannelTable) {
    EXPECT_EQ(row.name.size(), 19u) << '"' << row.name << '"';
    EXPECT_EQ(row.name.size(), kChannelNameWidth);
    EXPECT_NE(row.name.front(), ' ');
  }
}

TEST(ChannelTableTest, FieldsLieInTheFrameAndNoByteIsReadTwice) {
  std::set<int> read;
  for (int c = 0; c < 40; ++c) {
    const ChannelDefinition& row = kChannelTable[static_cast<std::size_t>(c)];
    const int width = FieldWidth(row.source);
    ASSERT_GT(width, 0) << "channel " << c;
    for (int i = row.index; i < row.index + width; ++i) {
      EXPECT_GE(i, 23) << "channel " << c;
      EXPECT_LE(i, 130) << "channel " << c;
      EXPECT_TRUE(read.insert(i).second) << "index " << i << " read twice, channel " << c;
    }
  }
  for (int c = 40; c < kChannelCount; ++c) {
    EXPECT_EQ(FieldWidth(kChannelTable[static_cast<std::size_t>(c)].source), 0);
  }
  std::set<int> unread;
  for (int i = 23; i <= 130; ++i) {
    if (read.count(i) == 0) unread.insert(i);
  }
  EXPECT_EQ(unread, (std::set<int>{39, 40, 45, 46, 49, 50, 52, 53, 70, 71, 76, 77, 122, 123}));
  EXPECT_EQ(*read.begin(), 23);
  EXPECT_EQ(*read.rbegin(), 130);
}

std::vector<std::int64_t> RawSamples(ChannelSource source) {
  switch (source) {
    case S::kByte:
      return {0, 1, 127, 128, 255};
    case S::kU16:
      return {0, 1, 1000, 32768, 65535};
    case S::kS16:
      return {-32768, -2512, -1, 0, 1, 100, 32767};
    case S::kU24:
      return {0, 1, 12345, 16777215};
    case S::kU32:
      return {0, 1, 2147483647, 2147483648LL, 4294967295LL};
    case S::kS32:
      return {-2147483648LL, -1, 0, 1, 13, 17, 65536LL * 6300 / 256, 2147483647};
    default:
      return {};
  }
}

TEST(ChannelTableTest, EveryFrameChannelScalesItsRawValueAsWritten) {
  for (const ExpectedChannel& e : Expected()) {
    if (e.value == nullptr) continue;
    const ChannelDefinition& row = kChannelTable[static_cast<std::size_t>(e.channel)];
    for (const std::int64_t raw : RawSamples(e.source)) {
      const FieldBytes fields = FieldsOf(TelemetryFrame().Raw(e.channel, raw).Ax25());
      // Exact equality: the value is computed in the written order, in double precision.
      const double expected = e.value(static_cast<double>(raw));
      EXPECT_EQ(FieldChannelValue(row, fields), expected)
          << "channel " << e.channel << " raw " << raw;
      // The unrolled decoding of all channels gives the same value.
      std::array<double, kRecordValueCount> values{};
      DecodeFieldChannels(fields, values.data());
      EXPECT_EQ(values[static_cast<std::size_t>(e.channel)], expected)
          << "channel " << e.channel << " raw " << raw;
    }
  }
}

// The decoder and the record store find the frame fields, the derived channels and their inputs
// through these.
TEST(ChannelTableTest, DerivedConstantsNameTheirChannels) {
  EXPECT_EQ(kFrameFieldChannelCount, 40);
  EXPECT_EQ(kFieldMagnitudeChannel, 40);
  EXPECT_EQ(kHeadingChannel, 41);
  EXPECT_EQ(kMagnetometerXChannel, 22);
  EXPECT_EQ(kFirstFieldIndex, 23);
  EXPECT_EQ(kLastFieldIndex, 130);
  EXPECT_EQ(kFieldBytes, 108);
  EXPECT_EQ(ChannelOfSource(S::kNone), 42);
  EXPECT_EQ(ChannelOfSource(S::kS32), 29);
}

}  // namespace
}  // namespace morvik::testing
