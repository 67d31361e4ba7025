// The desktop notification of values that turned red: which channels, their values and times,
// and the bounds they crossed.
#include "view/red_notice.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/record_builder.h"

namespace morvik::testing {
namespace {

constexpr int kBattery = 9;  // "nice battery"
constexpr int kCpu = 16;     // "CPU temp"

TEST(RedValuesNotice, NamesEachValueItsTimeAndTheBoundItCrossed) {
  RecordStore records;
  AppendRecord(records, "2026-03-14 10:30:00");
  AppendRecord(records, "2026-03-14 10:30:01");
  AppendRecord(records, "");                         // a record without a time
  AppendRecord(records, "2026-03-14 10:30:03 UTC");  // a SatNOGS export's time says its zone
  const NumberFormat format('.');

  const std::vector<RedArrival> one{{kBattery, 2, 4.6, LimitBound::kRedHigh, 4.5}};
  EXPECT_EQ(RedValuesSummary(one), "Red value: nice battery");
  EXPECT_EQ(RedValuesBody(one, records, format),
            "nice battery 4.60 V at 2026-03-14 10:30:01 UTC (#2): above the red high bound 4.5 V");

  const std::vector<RedArrival> three{{kBattery, 3, 2.9, LimitBound::kRedLow, 3.0},
                                      {kCpu, 4, 30, LimitBound::kRedHigh, 27},
                                      {2, 1, 7, LimitBound::kRedHigh, 5}};
  EXPECT_EQ(RedValuesSummary(three), "Red values: nice battery, CPU temp, reset count");
  EXPECT_EQ(RedValuesBody(three, records, format),
            "nice battery 2.90 V in record #3: below the red low bound 3 V\n"
            "CPU temp 30.00 C at 2026-03-14 10:30:03 UTC (#4): above the red high bound 27 C\n"
            "reset count 7 at 2026-03-14 10:30:00 UTC (#1): above the red high bound 5");
}

}  // namespace
}  // namespace morvik::testing
