// The 45 telemetry channels: names as the window lays them out, fields inside the frame, and the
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
using Formula = double (*)(double);

// Each frame channel's scaling written out as its formula.
struct ExpectedChannel {
  int channel;
  Formula value;
};

// For channels whose raw value is already the value shown.
double Same(double r) {
  return r;
}

// The order of the operations is part of what is tested: r * 0.5 / 10 and r * 0.05 can differ in
// the last bit, and the comparison is exact. Channels from 40 on have no bytes in the frame and so
// no entry.
const std::vector<ExpectedChannel>& Expected() {
  static const std::vector<ExpectedChannel> table = {
      {0, Same},
      {1, Same},
      {2, Same},
      {3, Same},
      {4, Same},
      {5, Same},
      {6, Same},
      {7, Same},
      {8, Same},
      {9, [](double r) { return r / 1000; }},
      {10, [](double r) { return r / 1000; }},
      {11, [](double r) { return r * 0.005237; }},
      {12, [](double r) { return r * 0.003988; }},
      {13, [](double r) { return r * 0.005237; }},
      {14, [](double r) { return r * 0.005865; }},
      {15, [](double r) { return r * 0.005237; }},
      {16, [](double r) { return r / 100; }},
      {17, [](double r) { return r / 100; }},
      {18, Same},
      {19, [](double r) { return r / 16384; }},
      {20, [](double r) { return r / 16384; }},
      {21, [](double r) { return r / 16384; }},
      {22, [](double r) { return r * 0.5 / 10; }},
      {23, [](double r) { return r * 0.5 / 10; }},
      {24, [](double r) { return r * 0.5 / 10; }},
      {25, [](double r) { return r * 0.0125; }},
      {26, [](double r) { return r * 0.0125; }},
      {27, [](double r) { return r * 0.0125; }},
      {28, [](double r) { return r * 0.14 + 25; }},
      {29, [](double r) { return r * (256.0 / 6300.0) / 65536; }},
      {30, [](double r) { return r * (256.0 / 6300.0) / 65536; }},
      {31, [](double r) { return r * (256.0 / 6300.0) / 65536; }},
      {32, [](double r) { return r * 0.3; }},
      {33, [](double r) { return r * 0.3; }},
      {34, [](double r) { return r * 0.3; }},
      {35, [](double r) { return r * 0.3; }},
      {36, Same},
      {37, Same},
      {38, Same},
      {39, Same},
  };
  return table;
}

TEST(ChannelTableTest, EveryNameIsNineteenCharacters) {
  for (const ChannelDefinition& row : kChannelTable) {
    EXPECT_EQ(row.name.size(), 19u) << '"' << row.name << '"';
    EXPECT_EQ(row.name.size(), kChannelNameWidth);
    // With the first character not blank, padding up to the 19 characters can only stand after the
    // start of the name.
    EXPECT_NE(row.name.front(), ' ');
  }
}

TEST(ChannelTableTest, FieldsLieInTheFrameAndNoByteIsReadTwice) {
  // Collects each index as it is claimed by a channel; insert reports false for one that is
  // already there, which is how an overlap of two fields is found.
  std::set<int> read;
  for (int c = 0; c < 40; ++c) {
    const ChannelDefinition& row = kChannelTable[static_cast<std::size_t>(c)];
    const int width = FieldWidth(row.source);
    // A width of 0 would make the loop below run no time and let a channel without a field pass
    // unseen.
    ASSERT_GT(width, 0) << "channel " << c;
    for (int i = row.index; i < row.index + width; ++i) {
      EXPECT_GE(i, 23) << "channel " << c;
      EXPECT_LE(i, 130) << "channel " << c;
      EXPECT_TRUE(read.insert(i).second) << "index " << i << " read twice, channel " << c;
    }
  }
  // These channels take nothing from the frame, so they must claim no bytes.
  for (int c = 40; c < kChannelCount; ++c) {
    EXPECT_EQ(FieldWidth(kChannelTable[static_cast<std::size_t>(c)].source), 0);
  }
  std::set<int> unread;
  for (int i = 23; i <= 130; ++i) {
    if (read.count(i) == 0) unread.insert(i);
  }
  // Of the 108 indices from 23 to 130, these 14 belong to no channel and the other 94 are read
  // once. Naming the gaps also catches a field moved by a byte into one of them, which the overlap
  // check alone would let through.
  EXPECT_EQ(unread, (std::set<int>{39, 40, 45, 46, 49, 50, 52, 53, 70, 71, 76, 77, 122, 123}));
  EXPECT_EQ(*read.begin(), 23);
  EXPECT_EQ(*read.rbegin(), 130);
}

// The samples are the ends of the range of each field type and the values around its top bit,
// where a wrong sign or width shows: 32768 in an unsigned 16-bit field must not come out as
// -32768.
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
      // 65536 * 6300 / 256 = 1612800 is the raw value that the scaling of channels 29 to 31 turns
      // into 1, up to rounding. 13 is there because its result depends on the order of the
      // operations.
      return {-2147483648LL, -1, 0, 1, 13, 17, 65536LL * 6300 / 256, 2147483647};
    // Sources without bytes in the frame have no raw samples, so a loop over them does nothing.
    default:
      return {};
  }
}

TEST(ChannelTableTest, EveryFrameChannelScalesItsRawValueAsWritten) {
  for (const ExpectedChannel& e : Expected()) {
    const ChannelDefinition& row = kChannelTable[static_cast<std::size_t>(e.channel)];
    for (const std::int64_t raw : RawSamples(row.source)) {
      // Goes the whole way from a frame: the raw value is put into the field of the channel and
      // read out again, so position, byte order, sign and scaling are checked together.
      const FieldBytes fields = FieldsOf(TelemetryFrame().Raw(e.channel, raw).Ax25());
      // Exact equality: the value is computed in the written order, in double precision.
      const double expected = e.value(static_cast<double>(raw));
      EXPECT_EQ(FieldChannelValue(row, fields), expected)
          << "channel " << e.channel << " raw " << raw;
      // The unrolled decoding of all channels gives the same value.
      std::array<double, kRecordValueCount> values{};
      // The two ways of decoding must be changed together; both are held to the same formula here.
      DecodeFieldChannels(fields, values.data());
      EXPECT_EQ(values[static_cast<std::size_t>(e.channel)], expected)
          << "channel " << e.channel << " raw " << raw;
    }
  }
}

}  // namespace
}  // namespace morvik::testing
