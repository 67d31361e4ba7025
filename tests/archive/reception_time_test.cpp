#include "archive/reception_time.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/frame_builder.h"

namespace morvik {
namespace {

struct TimeCase {
  std::string text;
  std::optional<std::string> iso;  // nullopt: not a time
  bool precise = false;
};

TEST(ReadReceptionTime, ReadsTheTimesOfTheInputs) {
  const TimeCase cases[] = {
      {"2026-03-14 10:21:07", "2026-03-14T10:21:07.000Z", false},
      {"2026-03-14 10:21:07 UTC", "2026-03-14T10:21:07.000Z", false},
      {"2026-03-14T10:21:07Z", "2026-03-14T10:21:07.000Z", false},
      {"2026-03-14T10:21:07.250Z", "2026-03-14T10:21:07.250Z", true},
      {"2026-03-14T10:21:07.5", "2026-03-14T10:21:07.500Z", true},
      {"2026-03-14T10:21:07.123456Z", "2026-03-14T10:21:07.123Z", true},
      {"2026-03-14T10:21:07+02:00", "2026-03-14T08:21:07.000Z", false},
      {"2026-03-14T00:21:07-0130", "2026-03-14T01:51:07.000Z", false},
      {"2024-02-29T23:59:59.999+00", "2024-02-29T23:59:59.999Z", true},
      {"2025-02-29T10:00:00Z", std::nullopt},
      {"2026-03-14T24:00:00Z", std::nullopt},
      {"2026-03-14T10:21:07.Z", std::nullopt},
      {"2026-03-14T10:21:07.1234567890Z", std::nullopt},
      {"2026-03-14T10:21:07+24:00", std::nullopt},
      {"2026-03-14T10:21:07 CET", std::nullopt},
      {"2026-03-14T10:21", std::nullopt},
      {"", std::nullopt},
      {"not a time at all!!", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto time = ReadReceptionTime(c.text);
    ASSERT_EQ(time.has_value(), c.iso.has_value()) << c.text;
    if (!time) continue;
    EXPECT_EQ(IsoReceptionTime(time->milliseconds), *c.iso) << c.text;
    EXPECT_EQ(time->precise, c.precise) << c.text;
  }
}

TEST(StampReceptionTime, ReadsTextAndBinaryStamps) {
  using testing::Bytes;
  using testing::BytesOf;
  const auto stamp = [](const Bytes& payload) {
    Bytes frame = {9};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return StampReceptionTime(frame);
  };
  const auto text = stamp(BytesOf("2026-03-14 10:21:07"));
  ASSERT_TRUE(text);
  EXPECT_EQ(IsoReceptionTime(text->milliseconds), "2026-03-14T10:21:07.000Z");
  EXPECT_FALSE(text->precise);
  // What follows the 19 characters is passed over, as the decoder does, but a fraction counts.
  const auto tail = stamp(BytesOf("2026-03-14 10:21:07 and more"));
  ASSERT_TRUE(tail);
  EXPECT_FALSE(tail->precise);
  const auto fraction = stamp(BytesOf("2026-03-14 10:21:07.250"));
  ASSERT_TRUE(fraction);
  EXPECT_EQ(IsoReceptionTime(fraction->milliseconds), "2026-03-14T10:21:07.250Z");
  EXPECT_TRUE(fraction->precise);
  // 1773483667250 ms: 2026-03-14 10:21:07.250 as eight big-endian bytes.
  const auto binary = stamp({0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x2F, 0x32});
  ASSERT_TRUE(binary);
  EXPECT_EQ(IsoReceptionTime(binary->milliseconds), "2026-03-14T10:21:07.250Z");
  EXPECT_TRUE(binary->precise);
  EXPECT_FALSE(stamp(BytesOf("garbage")));
  EXPECT_FALSE(stamp({}));
}

TEST(IsoReceptionTime, WritesTimesBefore1970) {
  EXPECT_EQ(IsoReceptionTime(-1), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(IsoReceptionTime(0), "1970-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace morvik
