// The SiDS request of a frame: its fields, their encoding and the URL that carries them too.
#include "forward/sids_request.h"

#include <gtest/gtest.h>

#include "text/program_info.h"

namespace morvik::testing {
namespace {

const SidsStation kStation{"DL1ABC", 49.73145, -8.95564, 99999};

ForwardedFrame Frame(std::string time, std::vector<std::uint8_t> ax25 = {0x86, 0xA2, 0x40}) {
  return ForwardedFrame{std::move(time), std::move(ax25)};
}

struct TimeCase {
  const char* given;
  const char* timestamp;  // nullptr: not a UTC time
};

TEST(SidsTimestamp, HasExactlyThreeDecimalsAndAZ) {
  const TimeCase cases[] = {
      {"2026-12-14 19:48:40.123", "2026-12-14T19:48:40.123Z"},
      {"2026-12-14 19:48:40", "2026-12-14T19:48:40.000Z"},
      {"2026-12-14 19:48:40.1", "2026-12-14T19:48:40.100Z"},
      {"2026-12-14 19:48:40.12", "2026-12-14T19:48:40.120Z"},
      {"2026-12-14 19:48:40.123456789", "2026-12-14T19:48:40.123Z"},
      {"2026-12-14 23:59:59.9999", "2026-12-14T23:59:59.999Z"},  // cut, not rounded
      {"2026-12-14T19:48:40.123Z", "2026-12-14T19:48:40.123Z"},
      {"2026-12-14 19:48:40 UTC", "2026-12-14T19:48:40.000Z"},
      {"2024-02-29 00:00:00.000", "2024-02-29T00:00:00.000Z"},
      {"2026-12-14 19:48:40.", nullptr},
      {"2026-12-14 19:48:40.1234567890", nullptr},
      {"2026-12-14 19:48:40.12x", nullptr},
      {"2026-12-14 19:48:40+01:00", nullptr},
      {"2026-12-14 19:48", nullptr},
      {"19:48:40", nullptr},
      {"2026-02-29 19:48:40", nullptr},
      {"2026-12-14 24:00:00", nullptr},
      {"2026-13-14 19:48:40", nullptr},
      {"", nullptr},
  };
  for (const TimeCase& c : cases) {
    const std::optional<std::string> timestamp = SidsTimestamp(c.given);
    if (c.timestamp == nullptr) {
      EXPECT_FALSE(timestamp) << c.given << " gave " << *timestamp;
    } else {
      EXPECT_EQ(timestamp.value_or("(none)"), c.timestamp) << c.given;
    }
  }
}

struct PositionCase {
  double degrees;
  const char* latitude;
  const char* longitude;
};

TEST(SidsPosition, IsTheAbsoluteValueWithFiveDecimalsAndItsHemisphere) {
  const PositionCase cases[] = {
      {49.73145, "49.73145N", "49.73145E"},
      {-8.95564, "8.95564S", "8.95564W"},
      {0.0, "0.00000N", "0.00000E"},
      {-0.0, "0.00000N", "0.00000E"},
      {-0.000004, "0.00000N", "0.00000E"},  // rounds to zero: no hemisphere of its own
      {-0.000005, "0.00001S", "0.00001W"},
      {90.0, "90.00000N", "90.00000E"},
      {-90.0, "90.00000S", "90.00000W"},
      {180.0, "180.00000N", "180.00000E"},
      {-180.0, "180.00000S", "180.00000W"},
      {12.5, "12.50000N", "12.50000E"},
      {1.23456789, "1.23457N", "1.23457E"},
      {-33.123454999, "33.12345S", "33.12345W"},
      {-179.999999, "180.00000S", "180.00000W"},
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(SidsLatitude(c.degrees), c.latitude) << c.degrees;
    EXPECT_EQ(SidsLongitude(c.degrees), c.longitude) << c.degrees;
  }
}

TEST(SidsFields, AreTheEightFieldsInTheirOrder) {
  const auto fields =
      SidsFields(kStation, Frame("2026-12-14 19:48:40.123", {0x86, 0xA2, 0x0F, 0x00, 0xFF}));
  ASSERT_TRUE(fields);
  const std::vector<SidsField> expected = {
      {"noradID", "99999"},
      {"source", "DL1ABC"},
      {"timestamp", "2026-12-14T19:48:40.123Z"},
      {"frame", "86A20F00FF"},
      {"locator", "longLat"},
      {"longitude", "8.95564W"},
      {"latitude", "49.73145N"},
      {"version", std::string(kProgramVersion)},
  };
  EXPECT_EQ(*fields, expected);
  EXPECT_FALSE(SidsFields(kStation, Frame("19:48:40")));
}

struct RequestCase {
  SidsStation station;
  const char* time;
  std::vector<std::uint8_t> frame;
  const char* body;
};

TEST(SidsRequest, BodyIsTheFormEncodedFieldsAndTheQueryTheSame) {
  const std::string version = "version=" + std::string(kProgramVersion);
  const RequestCase cases[] = {
      {{"DL1ABC", 49.73145, -8.95564, 99999},
       "2026-12-14 19:48:40.123",
       {0x86, 0xA2, 0x40, 0x40, 0x40, 0x40, 0x60, 0x03, 0xF0},
       "noradID=99999&source=DL1ABC&timestamp=2026-12-14T19%3A48%3A40.123Z&"
       "frame=86A2404040406003F0&locator=longLat&longitude=8.95564W&latitude=49.73145N&"},
      // Southern and eastern, a callsign with an SSID, whole seconds.
      {{"VK2XYZ-7", -33.8688, 151.2093, 43017},
       "2025-01-02 03:04:05",
       {0x00},
       "noradID=43017&source=VK2XYZ-7&timestamp=2025-01-02T03%3A04%3A05.000Z&frame=00&"
       "locator=longLat&longitude=151.20930E&latitude=33.86880S&"},
      // A callsign with bytes that are not unreserved: a blank, "/", "&", "=", "+", "%", Latin-1.
      {{"N0CALL/P a&b=c+d%\xE9", 0, 0, 1},
       "2026-12-14 19:48:40.5",
       {0xC0, 0xDB, 0xDC, 0xDD},
       "noradID=1&source=N0CALL%2FP%20a%26b%3Dc%2Bd%25%E9&"
       "timestamp=2026-12-14T19%3A48%3A40.500Z&frame=C0DBDCDD&locator=longLat&"
       "longitude=0.00000E&latitude=0.00000N&"},
      // Unreserved punctuation stays as it is.
      {{"A-B.C_D~E", 1, -1, 25544},
       "2026-12-14 19:48:40.999",
       {0xAB},
       "noradID=25544&source=A-B.C_D~E&timestamp=2026-12-14T19%3A48%3A40.999Z&frame=AB&"
       "locator=longLat&longitude=1.00000W&latitude=1.00000N&"},
  };
  for (const RequestCase& c : cases) {
    const auto request = BuildSidsRequest("https://db.example.org/api/telemetry/", c.station,
                                          Frame(c.time, c.frame));
    ASSERT_TRUE(request) << c.time;
    EXPECT_EQ(request->body, std::string(c.body) + version);
    EXPECT_EQ(request->url, "https://db.example.org/api/telemetry/?" + request->body);
  }
}

TEST(SidsRequest, QueryJoinsAQueryTheUrlAlreadyHas) {
  EXPECT_EQ(WithQuery("http://h/api/", "a=1"), "http://h/api/?a=1");
  EXPECT_EQ(WithQuery("http://h/api/?key=x", "a=1"), "http://h/api/?key=x&a=1");
  EXPECT_EQ(WithQuery("http://h/api/?", "a=1"), "http://h/api/?a=1");
  EXPECT_EQ(WithQuery("http://h/api/?key=x&", "a=1"), "http://h/api/?key=x&a=1");
  EXPECT_EQ(WithQuery("http://h/api/#top", "a=1"), "http://h/api/?a=1#top");
  EXPECT_EQ(WithQuery("http://h/api/?k=v#top", "a=1"), "http://h/api/?k=v&a=1#top");
}

TEST(ForwardUrl, OnlyHttpAndHttpsWithAHost) {
  EXPECT_FALSE(ForwardUrlProblem("https://db.satnogs.org/api/telemetry/"));
  EXPECT_FALSE(ForwardUrlProblem("http://127.0.0.1:8080/api/telemetry/?key=1"));
  EXPECT_FALSE(ForwardUrlProblem("HTTPS://DB.EXAMPLE.ORG/"));
  EXPECT_EQ(ForwardUrlProblem("ftp://db.example.org/").value_or(""), "not an http or https URL");
  EXPECT_EQ(ForwardUrlProblem("file:///etc/passwd").value_or(""), "not an http or https URL");
  EXPECT_TRUE(ForwardUrlProblem("db.satnogs.org/api/telemetry/"));
  EXPECT_TRUE(ForwardUrlProblem("https://"));
  EXPECT_TRUE(ForwardUrlProblem("https://db example.org/"));
  EXPECT_TRUE(ForwardUrlProblem(""));
}

}  // namespace
}  // namespace morvik::testing
