// The station's values as a user types them: what is taken, and the reason for what is not.
#include "text/station_values.h"

#include <gtest/gtest.h>

namespace morvik::testing {
namespace {

TEST(CheckCallsignTest, TakesCallsignsWithPrefixesSuffixesAndSsidsInUpperCase) {
  for (const auto& [typed, taken] :
       std::initializer_list<std::pair<const char*, const char*>>{{"QX0TST", "QX0TST"},
                                                                  {"dl1abc", "DL1ABC"},
                                                                  {" K1A ", "K1A"},
                                                                  {"DL/QX0TST/P", "DL/QX0TST/P"},
                                                                  {"QX0TST-12", "QX0TST-12"}}) {
    const auto checked = CheckCallsign(typed);
    ASSERT_TRUE(std::holds_alternative<std::string>(checked) &&
                std::get<std::string>(checked) == taken)
        << typed;
  }
}

TEST(CheckCallsignTest, RefusesWhatIsNoCallsignWithTheRule) {
  for (const char* typed : {"", "K1", "QX0TST-QX0TST-12", "QXTST", "12345", "QX0 TST", "/QX0TST",
                            "QX0TST-", "QX0TST;rm", "QX0T\xC3\x9CT"}) {
    const auto checked = CheckCallsign(typed);
    const std::string reason = std::get<Refused>(checked).reason;
    EXPECT_NE(reason.find(" is not a callsign: 3 to 15 letters, digits, \"/\" or \"-\", with a "
                          "letter and a digit"),
              std::string::npos)
        << typed;
  }
}

TEST(CheckPositionTest, TakesNumbersWithinTheirRangesAndRefusesTheOthers) {
  struct Case {
    Checked<double> (*check)(std::string_view);
    const char* typed;
    std::optional<double> taken;
  };
  for (const Case& c : std::initializer_list<Case>{
           {CheckLatitude, "49.73145", 49.73145},
           {CheckLatitude, "-90", -90.0},
           {CheckLatitude, "+90.0", 90.0},
           {CheckLatitude, "90.0001", std::nullopt},
           {CheckLatitude, "49,7", std::nullopt},
           {CheckLatitude, "1e1", std::nullopt},
           {CheckLatitude, "nan", std::nullopt},
           {CheckLatitude, "", std::nullopt},
           {CheckLatitude, ".", std::nullopt},
           {CheckLongitude, "-8.95564", -8.95564},
           {CheckLongitude, "180", 180.0},
           {CheckLongitude, "-180.5", std::nullopt},
           {CheckLongitude, "8.9W", std::nullopt},
           {CheckAltitude, "312", 312.0},
           {CheckAltitude, "-1000", -1000.0},
           {CheckAltitude, "100001", std::nullopt},
       }) {
    const auto checked = c.check(c.typed);
    if (c.taken) {
      ASSERT_TRUE(std::holds_alternative<double>(checked)) << c.typed;
      EXPECT_EQ(std::get<double>(checked), *c.taken) << c.typed;
    } else {
      EXPECT_TRUE(std::holds_alternative<Refused>(checked)) << c.typed;
    }
  }
  EXPECT_EQ(std::get<Refused>(CheckLatitude("95")).reason,
            "\"95\" is not a latitude: a number from -90 to 90 (degrees, north positive, \".\" as "
            "its point)");
  EXPECT_EQ(std::get<Refused>(CheckLongitude("x")).reason,
            "\"x\" is not a longitude: a number from -180 to 180 (degrees, east positive, \".\" "
            "as its point)");
}

TEST(CheckNoradTest, TakesAWholeNumberFromOne) {
  EXPECT_EQ(std::get<std::int64_t>(CheckNorad("99999")), 99999);
  EXPECT_EQ(std::get<std::int64_t>(CheckNorad(" 1 ")), 1);
  EXPECT_EQ(std::get<std::int64_t>(CheckNorad("999999999")), 999999999);
  for (const char* typed :
       {"0", "-5", "+5", "1000000000", "12.5", "abc", "", "99999999999999999999"})
    EXPECT_EQ(std::get<Refused>(CheckNorad(typed)).reason,
              "\"" + std::string(typed) +
                  "\" is not a NORAD catalogue number: a whole number from 1 to 999999999")
        << typed;
}

TEST(CheckForwardUrlTest, TakesHttpAndHttpsUrlsWithAHost) {
  for (const char* url : {"https://db.satnogs.org/api/telemetry/", "http://127.0.0.1:8080/x",
                          "HTTP://localhost", " https://h/ "}) {
    const auto checked = CheckForwardUrl(url);
    ASSERT_TRUE(std::holds_alternative<std::string>(checked)) << url;
  }
  EXPECT_EQ(std::get<std::string>(CheckForwardUrl(" https://h/ ")), "https://h/");
  // No other scheme, no blanks or line ends (conf.ini keeps it on one line), and no password in
  // the URL, which conf.ini would keep in the clear.
  for (const char* url : {"", "ftp://h/", "file:///etc/passwd", "https://", "https:///x",
                          "https://h/a b", "https://h/\nFORWARD=x", "https://user:secret@h/",
                          "https://:8080/", "db.satnogs.org/api/telemetry/"}) {
    const auto checked = CheckForwardUrl(url);
    ASSERT_TRUE(std::holds_alternative<Refused>(checked)) << url;
    EXPECT_NE(std::get<Refused>(checked).reason.find(
                  " is not a URL to forward to: http://HOST/PATH or https://HOST/PATH"),
              std::string::npos);
  }
}

TEST(PositionTextTest, IsTheShortestTextThatReadsBack) {
  EXPECT_EQ(PositionText(49.73145), "49.73145");
  EXPECT_EQ(PositionText(-8.95564), "-8.95564");
  EXPECT_EQ(PositionText(90), "90");
  EXPECT_EQ(PositionText(0.1 + 0.2), "0.30000000000000004");
}

}  // namespace
}  // namespace morvik::testing
