// The time a timestamp frame gives: its text, or the milliseconds of software decoders.
#include "decoding/timestamp_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

struct StampCase {
  // Becomes part of the test's name through the lambda below, so it must be unique and hold only
  // characters GoogleTest accepts there.
  const char* name;
  Bytes payload;
  // A std::string, since some expected times contain zero bytes, at which a C string would end.
  std::string time;
};

class StampedTimeTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampedTimeTest, ReadsTheTime) {
  // The command byte comes first, so the payload starts at frame[1]. The empty payload leaves a
  // frame of this byte alone, which gives an empty time.
  Bytes frame{kTimestampCommand};
  frame.insert(frame.end(), GetParam().payload.begin(), GetParam().payload.end());
  EXPECT_EQ(StampedTime(frame).View(), GetParam().time);
}

// Exactly eight bytes with a leading zero are read as big-endian milliseconds; seven, nine or
// another first byte mean text. Of the long text only the first 19 characters remain, which drops
// the fraction.
INSTANTIATE_TEST_SUITE_P(
    Stamps, StampedTimeTest,
    ::testing::Values(
        StampCase{"Text", BytesOf("2026-03-14 10:21:00.123456"), "2026-03-14 10:21:00"},
        StampCase{"ShortText", BytesOf("10:22"), "10:22"}, StampCase{"Empty", {}, ""},
        // 1773483660250 ms: 2026-03-14 10:21:00.250 UTC; the milliseconds are dropped.
        StampCase{"BinaryMilliseconds",
                  {0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x13, 0xDA},
                  "2026-03-14 10:21:00"},
        StampCase{"BinaryZeroIsTheEpoch", Bytes(8, 0x00), "1970-01-01 00:00:00"},
        StampCase{"EightBytesNotStartingWithZeroAreText", BytesOf("12:34:56"), "12:34:56"},
        StampCase{"SevenBytesAreText",
                  {0x00, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46},
                  std::string("\0ABCDEF", 7)},
        StampCase{"NineBytesAreText",
                  {0x00, 0, 0, 0, 0, 0, 0, 0, 0x41},
                  std::string("\0\0\0\0\0\0\0\0A", 9)},
        // Beyond the year 9999 a time has no 19-character text: the bytes stay text.
        StampCase{"BinaryBeyondTheYear9999IsText",
                  {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                  std::string("\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)}),
    [](const auto& info) { return std::string(info.param.name); });

class PreciseStampedTimeTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(PreciseStampedTimeTest, KeepsTheMillisecondsOfTheStamp) {
  Bytes frame{kTimestampCommand};
  frame.insert(frame.end(), GetParam().payload.begin(), GetParam().payload.end());
  EXPECT_EQ(PreciseStampedTime(frame).View(), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, PreciseStampedTimeTest,
    ::testing::Values(
        StampCase{"Milliseconds", BytesOf("2026-03-14 10:21:00.137"), "2026-03-14 10:21:00.137"},
        StampCase{"MoreDigitsAreCut", BytesOf("2026-03-14 10:21:00.123456"),
                  "2026-03-14 10:21:00.123"},
        StampCase{"ATenth", BytesOf("2026-03-14 10:21:00.1Z"), "2026-03-14 10:21:00.1"},
        StampCase{"WholeSeconds", BytesOf("2026-03-14 10:21:00 UTC"), "2026-03-14 10:21:00"},
        StampCase{"APointWithoutDigits", BytesOf("2026-03-14 10:21:00."), "2026-03-14 10:21:00"},
        StampCase{"ShortText", BytesOf("10:22"), "10:22"},
        StampCase{"BinaryMilliseconds",
                  {0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x13, 0xDA},
                  "2026-03-14 10:21:00.250"},
        StampCase{"BinaryZeroIsTheEpoch", Bytes(8, 0x00), "1970-01-01 00:00:00.000"}),
    [](const auto& info) { return std::string(info.param.name); });

// 1765659661 is 20435 days of 86400 seconds, which end at 2025-12-13, plus 75661 seconds: 21
// hours, 1 minute and 1 second.
TEST(UtcTimeText, WritesWholeSecondsSinceTheEpoch) {
  EXPECT_EQ(UtcTimeText(0).View(), "1970-01-01 00:00:00");
  EXPECT_EQ(UtcTimeText(1765659661).View(), "2025-12-13 21:01:01");
}

}  // namespace
}  // namespace morvik::testing
