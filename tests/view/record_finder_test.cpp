// "Go to record or time": numbers, dates and times of day, and texts that name no record.
#include "view/record_finder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/record_builder.h"

namespace morvik::testing {
namespace {

struct FindCase {
  std::string typed;
  std::optional<std::int64_t> record;
  std::string problem;  // when no record is found
  std::string note = "";
};

class RecordFinderTest : public ::testing::TestWithParam<FindCase> {
 protected:
  RecordFinderTest() {
    // Two passes, the second stored before the first, and a record without a time.
    AppendRecord(records, "2026-03-15 09:00:00");
    AppendRecord(records, "2026-03-15 09:00:10");
    AppendRecord(records, "2026-03-14 10:21:00");
    AppendRecord(records, "2026-03-14 10:21:05");
    AppendRecord(records, "");
  }
  RecordStore records;
};

TEST_P(RecordFinderTest, FindsTheRecordTheTextNames) {
  const FindCase& c = GetParam();
  const FoundRecord found = FindRecord(c.typed, records);
  EXPECT_EQ(found.record, c.record) << c.typed;
  EXPECT_EQ(found.problem, c.problem) << c.typed;
  EXPECT_EQ(found.note, c.note) << c.typed;
}

const std::string kHowTo =
    "go to: type a record number, a date and time (YYYY-MM-DD HH:MM:SS) or a time of day (HH:MM), "
    "in UTC";

INSTANTIATE_TEST_SUITE_P(
    Texts, RecordFinderTest,
    ::testing::Values(FindCase{"3", 3, ""}, FindCase{" #5 ", 5, ""}, FindCase{"# 1", 1, ""},
                      FindCase{"0", std::nullopt, "no record 0: the records are 1 to 5"},
                      FindCase{"6", std::nullopt, "no record 6: the records are 1 to 5"},
                      FindCase{"99999999999999999999999", std::nullopt,
                               "no record 99999999999999999999999: the records are 1 to 5"},
                      // A time that begins a record's time names the first such record.
                      FindCase{"2026-03-14 10:21:05", 4, ""}, FindCase{"2026-03-14T10:21", 3, ""},
                      FindCase{"2026-03-15", 1, ""},
                      // Otherwise the earliest time after it, wherever it is stored.
                      FindCase{"2026-03-14 10:21:01", 4, ""}, FindCase{"2026-03-14 23:00", 1, ""},
                      // A time outside the records is said to be so.
                      FindCase{"2026-03-01", 3, "",
                               "2026-03-01 lies before the records, which begin at 2026-03-14 "
                               "10:21:00 UTC"},
                      FindCase{"2026-03-16", std::nullopt,
                               "no record at or after 2026-03-16: the records end at 2026-03-15 "
                               "09:00:10 UTC"},
                      // ISO 8601 as other programs write it.
                      FindCase{"2026-03-14T10:21:05Z", 4, ""},
                      FindCase{"2026-03-14T10:21:05.250Z", 4, ""},
                      // A time of day: a record at that time of day, else that time on the day
                      // of the earliest record, as a date and time goes.
                      FindCase{"10:21", 3, ""}, FindCase{"09:00:10", 2, ""},
                      FindCase{"10:21:01", 4, ""}, FindCase{"11:00", 1, ""},
                      FindCase{"08:00", 3, "",
                               "2026-03-14 08:00 lies before the records, which begin at "
                               "2026-03-14 10:21:00 UTC"},
                      // Not a number, not a time, or a field cut in its middle.
                      FindCase{"", std::nullopt, kHowTo}, FindCase{"abc", std::nullopt, kHowTo},
                      FindCase{"2026-3-14", std::nullopt, kHowTo},
                      FindCase{"10:2", std::nullopt, kHowTo},
                      FindCase{"#10:21", std::nullopt, kHowTo},
                      FindCase{"2026-03-14 10:21:00 and more", std::nullopt, kHowTo}));

TEST(RecordFinder, WithoutRecordsSaysSo) {
  RecordStore records;
  EXPECT_EQ(FindRecord("1", records).problem, "no records loaded");
}

TEST(RecordFinder, WithoutTimesSaysSo) {
  RecordStore records;
  AppendRecord(records, "");
  EXPECT_EQ(FindRecord("10:21", records).problem, "no record has a time");
  EXPECT_EQ(FindRecord("2026-03-14", records).problem, "no record has a time");
}

}  // namespace
}  // namespace morvik::testing
