// The episodes that reached red in the records that just came: once per episode and channel,
// however long it stays red and however often a value near its red bound goes in and out of it.
#include "limits/red_arrivals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/record_builder.h"

namespace morvik::testing {
namespace {

constexpr int kBattery = 9;  // "nice battery": raw millivolts
constexpr int kCpu = 16;     // "CPU temp"

// Records whose battery reads the given volts.
void AddBattery(RecordStore& records, const std::vector<double>& volts) {
  for (const double v : volts) {
    const int n = static_cast<int>(records.RecordCount()) + 1;
    char time[32];
    std::snprintf(time, sizeof time, "2026-03-14 10:%02d:%02d", n / 60 % 60, n % 60);
    AppendRecord(records, time,
                 TelemetryFrame().Raw(kBattery, static_cast<std::int64_t>(v * 1000 + 0.5)));
  }
}

LimitsTable BatteryLimits() {
  LimitsTable limits;
  limits[kBattery].bounds = {3.0, 3.5, 4.0, 4.5};
  return limits;
}

struct ArrivalCase {
  const char* name;
  std::vector<double> before;  // the records the alarm list took before
  std::vector<double> batch;   // those that just came
  std::vector<std::int64_t> arrivedAt;
};

class RedArrivalsTest : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(RedArrivalsTest, AnEpisodeReachingRedArrivesOnce) {
  const ArrivalCase& c = GetParam();
  const LimitsTable limits = BatteryLimits();
  RecordStore records;
  AlarmList alarms;
  AddBattery(records, c.before);
  alarms.Update(records, limits);
  AddBattery(records, c.batch);
  alarms.Update(records, limits);
  std::vector<std::int64_t> arrivedAt;
  for (const RedArrival& arrival : RedArrivals(alarms, records, limits)) {
    EXPECT_EQ(arrival.channel, kBattery);
    EXPECT_EQ(arrival.value, records.Value(arrival.record, kBattery));
    arrivedAt.push_back(arrival.record);
  }
  EXPECT_EQ(arrivedAt, c.arrivedAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedArrivalsTest,
    ::testing::Values(ArrivalCase{"GreenAndYellowAreNotRed", {}, {3.8, 3.2, 4.2, 3.8}, {}},
                      ArrivalCase{"TheFirstRedValueOfTheBatch", {3.8}, {4.6, 4.7, 4.6}, {2}},
                      ArrivalCase{"ALowRedValue", {}, {3.8, 2.9}, {2}},
                      ArrivalCase{"OnlyTheFirstOfTwoEpisodesInOneBatch", {}, {4.6, 3.8, 4.6}, {1}},
                      ArrivalCase{"StillRedFromTheBatchBefore", {4.6}, {4.6, 4.7}, {}},
                      // A value near its red bound goes in and out of it: one episode, told once.
                      ArrivalCase{"InAndOutOfRedWithinOneEpisode", {4.2, 4.6}, {4.4, 4.6, 4.4}, {}},
                      ArrivalCase{"RedAgainAfterGreen", {4.6, 3.8}, {4.6}, {3}},
                      ArrivalCase{"YellowTurningRed", {4.2}, {4.2, 4.6}, {3}},
                      ArrivalCase{"ExactlyOnTheRedBoundIsNotBeyondIt", {}, {3.8, 4.5}, {}}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

TEST(RedArrivals, EachChannelInChannelOrderWithTheBoundItCrossed) {
  RecordStore records;
  AppendRecord(records, "2026-03-14 10:30:00", TelemetryFrame().Raw(kBattery, 3800));
  AppendRecord(records, "2026-03-14 10:30:01", TelemetryFrame().Raw(kBattery, 4800));
  AppendRecord(records, "2026-03-14 10:30:02", TelemetryFrame().Raw(kBattery, 4900));
  LimitsTable limits = BatteryLimits();
  limits[kCpu].bounds = {std::nullopt, std::nullopt, std::nullopt, -100.0};  // always red
  limits[5].bounds = {std::nullopt, 0.0, 0.0, std::nullopt};                 // yellow only
  limits[6].changed = true;
  AlarmList alarms;
  alarms.Update(records, limits);
  const std::vector<RedArrival> arrivals = RedArrivals(alarms, records, limits);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[0],
            (RedArrival{kBattery, 2, records.Value(2, kBattery), LimitBound::kRedHigh, 4.5}));
  EXPECT_EQ(arrivals[1].channel, kCpu);
  EXPECT_EQ(arrivals[1].record, 1);
  // An update without new records reaches nothing.
  alarms.Update(records, limits);
  EXPECT_TRUE(RedArrivals(alarms, records, limits).empty());
}

}  // namespace
}  // namespace morvik::testing
