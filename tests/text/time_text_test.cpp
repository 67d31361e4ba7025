// Durations and calendar times shown in the record view.
#include "text/time_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace morvik::testing {
namespace {

// Days have no leading zeros and no upper limit, while the other fields take two digits. 90061 is
// 86400 + 3600 + 60 + 1, hence "1d 01:01:01".
TEST(FormatUptimeTest, DaysThenTwoDigitHoursMinutesSeconds) {
  const struct {
    std::int64_t seconds;
    const char* expected;
  } cases[] = {
      {0, "0d 00:00:00"},
      {59, "0d 00:00:59"},
      {3600, "0d 01:00:00"},
      {86399, "0d 23:59:59"},
      {86400, "1d 00:00:00"},
      {90061, "1d 01:01:01"},
      {10 * 86400 + 36000 + 600 + 10, "10d 10:10:10"},
      {2147483647, "24855d 03:14:07"},
      // An uptime field with its top bit set is shown like any other.
      {4294967295LL, "49710d 06:28:15"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUptime(c.seconds), c.expected) << c.seconds;
}

struct DateCase {
  // A double rather than an integer, so that the table can also hold infinity, NaN and 1e300,
  // which have to be turned away before any conversion to an integer type.
  double seconds;
  std::optional<std::string> expected;
};

class UnixTimeToDateTest : public ::testing::TestWithParam<DateCase> {};

// Times before 1970 have to round down to the earlier day: -1 is the last second of 1969-12-31,
// not a negative time on 1970-01-01.
TEST_P(UnixTimeToDateTest, AddsSecondsToTheStartOf1970) {
  EXPECT_EQ(UnixTimeToDate(GetParam().seconds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnixTimeToDateTest,
    ::testing::Values(
        DateCase{0, "1970-01-01 00:00:00"}, DateCase{86400, "1970-01-02 00:00:00"},
        DateCase{86399, "1970-01-01 23:59:59"}, DateCase{-1, "1969-12-31 23:59:59"},
        DateCase{951782400, "2000-02-29 00:00:00"}, DateCase{1546300800, "2019-01-01 00:00:00"},
        DateCase{2147483647, "2038-01-19 03:14:07"}, DateCase{2147483648.0, "2038-01-19 03:14:08"},
        DateCase{4294967295.0, "2106-02-07 06:28:15"},
        // The years 100 to 9999 can be shown; beyond them there is no date.
        DateCase{253402300799.0, "9999-12-31 23:59:59"}, DateCase{253402300800.0, std::nullopt},
        DateCase{-59011459200.0, "0100-01-01 00:00:00"}, DateCase{-59011459201.0, std::nullopt},
        DateCase{1e300, std::nullopt}, DateCase{-1e300, std::nullopt},
        DateCase{std::numeric_limits<double>::infinity(), std::nullopt},
        DateCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

// The reverse of UnixTimeToDate for every date it writes, and nothing for a text that names none.
TEST(DateToUnixTimeTest, ReadsTheTimesUnixTimeToDateWrites) {
  // Every value here lies within the years 100 to 9999, both ends included, since the result of
  // UnixTimeToDate is dereferenced without a check.
  for (const double seconds : {0.0, 86399.0, -1.0, 951782400.0, 1773483669.0, 4294967295.0,
                               253402300799.0, -59011459200.0}) {
    EXPECT_EQ(DateToUnixTime(*UnixTimeToDate(seconds)), static_cast<std::int64_t>(seconds))
        << seconds;
  }
  // The fraction is dropped, not rounded up, and text after the seconds is ignored.
  EXPECT_EQ(DateToUnixTime("2026-03-14 10:21:09.500 UTC"), 1773483669);
  // Rejected are texts that stop early, a "T" in place of the blank, fields out of range (also
  // second 60), days the month lacks, years below 100, and a letter or sign where a digit belongs.
  for (const char* text :
       {"", "2026-03-14", "2026-03-14 10:21", "2026-03-14T10:21:09", "2026-13-01 00:00:00",
        "2026-02-29 00:00:00", "2026-04-31 00:00:00", "2026-03-14 24:00:00", "2026-03-14 10:60:00",
        "2026-03-14 10:21:60", "0099-12-31 23:59:59", "2026-03-14 1a:21:09", "+026-03-14 10:21:09"})
    EXPECT_EQ(DateToUnixTime(text), std::nullopt) << text;
  // The counterpart of the rejected 2026-02-29: 2024 is a leap year, so the same day is read.
  EXPECT_EQ(DateToUnixTime("2024-02-29 12:00:00"), 1709208000);
}

// Texts with a time of day get the zone written beside them, unless they name it themselves.
TEST(TimeZoneNoteTest, OnlyATimeOfDayWithoutItsZoneGetsOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03-14 10:21:00", "UTC"},
      {"time span: 2026-03-14 10:21:00 -> 2026-03-14 10:30:58", "UTC"},
      {"10:21", "UTC"},
      {"2026-03-14 10:21:00 UTC", ""},  // a SatNOGS export's time
      {"time span: 2026-03-14 10:21:00 UTC -> 2026-03-14 10:30:58 UTC", ""},
      {"time span: no times", ""},
      {"", ""},
      {"1:2", ""},
      {"#12 / 300", ""},
  };
  for (const auto& [shown, note] : cases) EXPECT_EQ(TimeZoneNote(shown), note) << shown;
}

}  // namespace
}  // namespace morvik::testing
