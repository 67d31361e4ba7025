// The alarm list: episodes of records outside the green range, changes, their order, and an
// update that takes only the new records.
#include "limits/alarm_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/record_builder.h"

namespace morvik::testing {
namespace {

constexpr std::nullopt_t _ = std::nullopt;
constexpr int kBattery = 9;  // "nice battery": raw millivolts

std::string TimeOf(int n) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-03-14 10:%02d:%02d", n / 60 % 60, n % 60);
  return text;
}

// Records whose battery reads the given volts.
void AddBattery(RecordStore& records, const std::vector<double>& volts) {
  for (const double v : volts) {
    const int n = static_cast<int>(records.RecordCount()) + 1;
    AppendRecord(records, TimeOf(n),
                 TelemetryFrame().Raw(kBattery, static_cast<std::int64_t>(v * 1000 + 0.5)));
  }
}

struct Expected {
  AlarmLevel level;
  std::int64_t first;
  std::int64_t last;
  double worst;
  LimitBound bound;
  std::int64_t levelFrom = 0;  // 0: the first record
};

struct EpisodeCase {
  const char* name;
  std::vector<double> volts;
  std::vector<Expected> alarms;
};

class EpisodeTest : public ::testing::TestWithParam<EpisodeCase> {};

using A = AlarmLevel;
using B = LimitBound;

TEST_P(EpisodeTest, RunsOutsideTheGreenRangeAreOneAlarmEach) {
  const EpisodeCase& c = GetParam();
  RecordStore records;
  AddBattery(records, c.volts);
  LimitsTable limits;
  limits[kBattery].bounds = {3.0, 3.5, 4.0, 4.5};
  AlarmList list;
  list.Update(records, limits);
  ASSERT_EQ(list.Alarms().size(), c.alarms.size());
  for (std::size_t i = 0; i < c.alarms.size(); ++i) {
    SCOPED_TRACE(i);
    const Alarm& alarm = list.Alarms()[i];
    const Expected& expected = c.alarms[i];
    EXPECT_EQ(alarm.channel, kBattery);
    EXPECT_EQ(alarm.level, expected.level);
    EXPECT_EQ(alarm.first, expected.first);
    EXPECT_EQ(alarm.last, expected.last);
    EXPECT_DOUBLE_EQ(alarm.worst, expected.worst);
    EXPECT_EQ(alarm.bound, expected.bound);
    EXPECT_DOUBLE_EQ(alarm.limit, *limits[kBattery].Bound(expected.bound));
    EXPECT_EQ(alarm.firstTime.View(), TimeOf(static_cast<int>(expected.first)));
    EXPECT_EQ(alarm.lastTime.View(), TimeOf(static_cast<int>(expected.last)));
    const std::int64_t levelFrom = expected.levelFrom == 0 ? expected.first : expected.levelFrom;
    EXPECT_EQ(alarm.levelFrom, levelFrom);
    EXPECT_EQ(alarm.levelFromTime.View(), TimeOf(static_cast<int>(levelFrom)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EpisodeTest,
    ::testing::Values(
        EpisodeCase{"allGreen", {3.5, 3.7, 4.0}, {}},
        EpisodeCase{"oneRecord", {3.7, 3.4, 3.7}, {{A::kYellow, 2, 2, 3.4, B::kYellowLow}}},
        // Yellow, then red, then yellow again: one episode, red from its third record on, at
        // its lowest value.
        EpisodeCase{"worsensAndRecovers",
                    {3.7, 3.4, 2.9, 2.8, 3.2, 3.7},
                    {{A::kRed, 2, 5, 2.8, B::kRedLow, 3}}},
        EpisodeCase{
            "twoRunsApart",
            {3.4, 3.7, 4.1, 4.2},
            {{A::kYellow, 1, 1, 3.4, B::kYellowLow}, {A::kYellow, 3, 4, 4.2, B::kYellowHigh}}},
        // A value on a bound is inside it, so it ends a run.
        EpisodeCase{
            "onTheBoundSplits",
            {3.4, 3.5, 3.4},
            {{A::kYellow, 1, 1, 3.4, B::kYellowLow}, {A::kYellow, 3, 3, 3.4, B::kYellowLow}}},
        EpisodeCase{"openAtTheEnd", {3.7, 4.6, 4.7}, {{A::kRed, 2, 3, 4.7, B::kRedHigh}}},
        // The farthest first met stays the worst.
        EpisodeCase{
            "firstOfEqualWorst", {3.2, 3.1, 3.1, 3.3}, {{A::kYellow, 1, 4, 3.1, B::kYellowLow}}},
        // From below to above without a green record between: still one run; the level is the
        // worst, and the worst value the one farthest beyond the bound of that level.
        EpisodeCase{
            "crossesFromLowToHigh", {3.4, 4.7, 4.2, 2.99}, {{A::kRed, 1, 4, 4.7, B::kRedHigh, 2}}}),
    [](const ::testing::TestParamInfo<EpisodeCase>& info) { return info.param.name; });

TEST(AlarmListTest, ChangedChannelGivesOneAlarmPerChangeWithTheValueBefore) {
  RecordStore records;
  AddBattery(records, {3.7, 3.7, 3.8, 3.8, 3.6});
  LimitsTable limits;
  limits[kBattery].changed = true;
  AlarmList list;
  list.Update(records, limits);
  ASSERT_EQ(list.Alarms().size(), 2u);
  EXPECT_EQ(list.Alarms()[0].level, AlarmLevel::kChanged);
  EXPECT_EQ(list.Alarms()[0].first, 3);
  EXPECT_EQ(list.Alarms()[0].last, 3);
  EXPECT_DOUBLE_EQ(list.Alarms()[0].worst, 3.8);
  EXPECT_DOUBLE_EQ(list.Alarms()[0].limit, 3.7);
  EXPECT_EQ(list.Alarms()[1].first, 5);
  EXPECT_DOUBLE_EQ(list.Alarms()[1].worst, 3.6);
}

// Alarms are ordered by their first record, then channel; an episode comes before a change of
// the same channel and record.
TEST(AlarmListTest, OrderIsFirstRecordThenChannel) {
  RecordStore records;
  constexpr int kCpu = 16;  // "CPU temp": raw hundredths of a degree
  AppendRecord(records, TimeOf(1), TelemetryFrame().Raw(kBattery, 3700).Raw(kCpu, 2000));
  AppendRecord(records, TimeOf(2), TelemetryFrame().Raw(kBattery, 3700).Raw(kCpu, 7000));
  AppendRecord(records, TimeOf(3), TelemetryFrame().Raw(kBattery, 3400).Raw(kCpu, 7000));
  AppendRecord(records, TimeOf(4), TelemetryFrame().Raw(kBattery, 3400).Raw(kCpu, 2000));
  LimitsTable limits;
  limits[kBattery].bounds = {_, 3.5, _, _};
  limits[kBattery].changed = true;
  limits[kCpu].bounds = {_, _, 60, _};
  AlarmList list;
  list.Update(records, limits);
  std::vector<std::tuple<std::int64_t, int, AlarmLevel>> order;
  for (const Alarm& alarm : list.Alarms())
    order.emplace_back(alarm.first, alarm.channel, alarm.level);
  EXPECT_EQ(order, (std::vector<std::tuple<std::int64_t, int, AlarmLevel>>{
                       {2, kCpu, AlarmLevel::kYellow},
                       {3, kBattery, AlarmLevel::kYellow},
                       {3, kBattery, AlarmLevel::kChanged},
                   }));
  EXPECT_EQ(list.Alarms()[0].last, 3);
  EXPECT_EQ(list.Alarms()[1].last, 4);
}

// The field magnitude and the heading are computed per record; their limits work as any other.
TEST(AlarmListTest, DerivedChannelsHaveLimitsToo) {
  RecordStore records;
  // Magnetometer raw 60, 80, 240 give 3, 4, 12 nT: a field of 13 nT.
  AppendRecord(records, TimeOf(1),
               TelemetryFrame()
                   .Raw(kMagnetometerXChannel, 60)
                   .Raw(kMagnetometerXChannel + 1, 80)
                   .Raw(kMagnetometerXChannel + 2, 240),
               315.0);
  AppendRecord(records, TimeOf(2), TelemetryFrame().Raw(kMagnetometerXChannel, 100), 90.0);
  AppendRecord(records, TimeOf(3), TelemetryFrame(), 90.0);
  LimitsTable limits;
  limits[kFieldMagnitudeChannel].bounds = {_, 1, 12.5, _};
  limits[kHeadingChannel].bounds = {_, _, 300, 350};
  AlarmList list;
  list.Update(records, limits);
  ASSERT_EQ(list.Alarms().size(), 3u);
  EXPECT_EQ(list.Alarms()[0].channel, kFieldMagnitudeChannel);
  EXPECT_DOUBLE_EQ(list.Alarms()[0].worst, 13);
  EXPECT_EQ(list.Alarms()[1].channel, kHeadingChannel);
  EXPECT_DOUBLE_EQ(list.Alarms()[1].worst, 315);
  EXPECT_EQ(list.Alarms()[2].channel, kFieldMagnitudeChannel);  // 0 nT in record 3
  EXPECT_EQ(list.Alarms()[2].first, 3);
  EXPECT_EQ(list.Alarms()[2].bound, LimitBound::kYellowLow);
}

// Following a live link, each update takes the new records only: the list is always the one a
// single update of all the records gives.
TEST(AlarmListTest, UpdatesRecordByRecordGiveTheListOfOneUpdate) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> millivolts(2800, 4700);
  RecordStore records;
  LimitsTable limits;
  limits[kBattery].bounds = {3.0, 3.5, 4.0, 4.5};
  limits[kBattery].changed = true;
  limits[0].bounds = {_, _, 50, _};
  AlarmList following;
  for (int n = 1; n <= 400; ++n) {
    AppendRecord(records, TimeOf(n),
                 TelemetryFrame().Raw(kBattery, millivolts(random) / 100 * 100).Raw(0, n % 97));
    if (n % 3 != 0) following.Update(records, limits);
  }
  following.Update(records, limits);
  AlarmList once;
  once.Update(records, limits);
  ASSERT_EQ(following.Alarms().size(), once.Alarms().size());
  for (std::size_t i = 0; i < once.Alarms().size(); ++i) {
    const Alarm& a = following.Alarms()[i];
    const Alarm& b = once.Alarms()[i];
    EXPECT_EQ(std::tie(a.channel, a.level, a.first, a.last, a.worst, a.bound, a.limit),
              std::tie(b.channel, b.level, b.first, b.last, b.worst, b.bound, b.limit))
        << i;
  }
}

// A full list counts the alarms it cannot keep; the episodes it keeps still grow.
TEST(AlarmListTest, FullListCountsWhatItCannotKeep) {
  RecordStore records;
  AddBattery(records, {3.4, 3.7, 3.4, 3.7, 3.4, 3.4});
  LimitsTable limits;
  limits[kBattery].bounds = {_, 3.5, _, _};
  limits[kBattery].changed = true;
  AlarmList list(2);
  list.Update(records, limits);
  ASSERT_EQ(list.Alarms().size(), 2u);
  EXPECT_EQ(list.Alarms()[1].level, AlarmLevel::kChanged);
  EXPECT_EQ(list.NotKept(), 5);  // two more episodes and three more changes
  list.Clear();
  EXPECT_EQ(list.NotKept(), 0);
}

TEST(AlarmListTest, FewerRecordsThanTakenStartOverAndClearForgets) {
  LimitsTable limits;
  limits[kBattery].bounds = {_, 3.5, _, _};
  RecordStore records;
  AddBattery(records, {3.4, 3.4, 3.7});
  AlarmList list;
  list.Update(records, limits);
  ASSERT_EQ(list.Alarms().size(), 1u);

  records.Forget();
  AddBattery(records, {3.7, 3.3});
  list.Update(records, limits);
  ASSERT_EQ(list.Alarms().size(), 1u);
  EXPECT_EQ(list.Alarms()[0].first, 2);

  list.Clear();
  EXPECT_TRUE(list.Alarms().empty());
  list.Update(records, limits);
  EXPECT_EQ(list.Alarms().size(), 1u);
}

}  // namespace
}  // namespace morvik::testing
