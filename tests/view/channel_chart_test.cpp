// The chart of the selected channel: style, one row per record, row labels and label spacing.
#include "view/channel_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"
#include "support/record_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using Rows = std::vector<std::optional<double>>;
using Labels = std::vector<std::string>;

// Magnetometer raw values give nT as raw * 0.5 / 10: 20 raw per nT.
constexpr std::int64_t kRawPerNanoTesla = 20;

// A record whose magnetometer x axis (channel 22) reads raw.
void Add(RecordStore& store, std::string_view time, std::int64_t magnetometerXRaw = 0) {
  // Tests that only need a number of records leave the raw value out and get 0 on the axis.
  AppendRecord(store, time, TelemetryFrame().Raw(22, magnetometerXRaw));
}

RecordStore RecordsOfCount(int count) {
  RecordStore records;
  for (int i = 0; i < count; ++i) Add(records, "2026-03-14 10:21:00");
  return records;
}

// The same chart is drawn twice, first as a line and then as bars, so the second drawing has to
// overwrite both the type and the pen width of the first.
TEST(ChannelChartTest, BarBoxTickedGivesBarsOfPenOneAndUntickedALineOfPen30) {
  const RecordStore records = RecordsOfCount(3);
  ChartModel chart;
  DrawChannelChart(9, records, false, chart);
  EXPECT_EQ(chart.type, ChartType::kLine);
  EXPECT_EQ(chart.penWidth, 30);
  DrawChannelChart(9, records, true, chart);
  EXPECT_EQ(chart.type, ChartType::kBar);
  EXPECT_EQ(chart.penWidth, 1);
}

TEST(ChannelChartTest, OneRowPerRecordWithTheChannelsValue) {
  RecordStore records;
  // Three records are stored and forgotten before two new ones arrive. If a forgotten record were
  // still charted, its 97 nT would turn up as a third row.
  Add(records, "old", 99 * kRawPerNanoTesla);
  Add(records, "old", 98 * kRawPerNanoTesla);
  Add(records, "old", 97 * kRawPerNanoTesla);
  records.Forget();
  Add(records, "2026-03-14 10:21:00", 30);   // 1.5 nT
  Add(records, "2026-03-14 10:21:02", -45);  // -2.25 nT
  ChartModel chart;
  // Four rows of an earlier drawing, more than the new one has, show that drawing replaces the
  // rows and neither appends to them nor leaves a tail.
  chart.rows = {7.0, 7.0, 7.0, 7.0};
  DrawChannelChart(22, records, true, chart);
  // Records only: the slot above RecordCount is not charted.
  EXPECT_EQ(chart.rows, (Rows{1.5, -2.25}));
  EXPECT_EQ(chart.labels, (Labels{"10:21:00", "10:21:02"}));
}

TEST(ChannelChartTest, DerivedChannelsChartTheValuesOfTheirRecords) {
  RecordStore records;
  // By 20 raw per nT the axes read 3, 4 and 12 nT, and the root of 9 + 16 + 144 is 13, the first
  // magnitude expected below. The last argument is the heading of the record.
  AppendRecord(records, "a", TelemetryFrame().Raw(22, 60).Raw(23, 80).Raw(24, 240), 45.5);
  AppendRecord(records, "b", TelemetryFrame().Raw(22, -3).Raw(23, 7).Raw(24, 1), 300.25);
  ChartModel chart;
  DrawChannelChart(kFieldMagnitudeChannel, records, true, chart);
  // The second magnitude is no round number, so the expectation takes the value stored in record
  // 2. The chart has to pass on stored values exactly.
  EXPECT_EQ(chart.rows, (Rows{13.0, records.Record(2).values[kFieldMagnitudeChannel]}));
  DrawChannelChart(kHeadingChannel, records, true, chart);
  EXPECT_EQ(chart.rows, (Rows{45.5, 300.25}));
  DrawChannelChart(43, records, true, chart);
  EXPECT_EQ(chart.rows, (Rows{0.0, 0.0}));
}

TEST(ChannelChartTest, LabelIsTheTimeOfDayOrTheRecordNumberWithoutTimestamp) {
  RecordStore records;
  Add(records, "2026-03-14 10:21:07");
  Add(records, "");
  Add(records, "2026-03-14 23:59:59 UTC");
  Add(records, "2026-03-14 10:2");
  Add(records, "2026-03-14");
  ChartModel chart;
  DrawChannelChart(0, records, true, chart);
  // The label is what stands from the twelfth character on, at most eight characters. "2026-03-14
  // 10:2" therefore gives "10:2", and a bare date gives an empty label. Only an empty timestamp
  // falls back to the record number, here 2.
  EXPECT_EQ(chart.labels, (Labels{"10:21:07", "2", "23:59:59", "10:2", ""}));
}

// The times of the rows, for a window that spaces them by time: a record without a usable time
// keeps the time of the record before it, and records before the first usable time take that.
TEST(ChannelChartTest, EveryRowHasTheTimeOfItsRecordOrOfTheRecordBefore) {
  // The times are whole Unix seconds, so 10:21:09.500 counts as 1773483669. Hour 25 makes a
  // timestamp as unusable as an empty one. If no record has a usable time the list stays empty
  // instead of holding a placeholder for each row.
  const struct {
    const char* name;
    std::vector<std::string> timestamps;
    std::vector<double> times;
  } cases[] = {
      {"usable",
       {"2026-03-14 10:21:00", "2026-03-14 10:21:09.500", "2026-03-15 00:00:00 UTC"},
       {1773483660, 1773483669, 1773532800}},
      {"a gap takes the time before",
       {"2026-03-14 10:21:00", "", "2026-03-14 25:00:00", "2026-03-14 10:22:00"},
       {1773483660, 1773483660, 1773483660, 1773483720}},
      {"leading rows take the first time",
       {"", "junk", "2026-03-14 10:21:00"},
       {1773483660, 1773483660, 1773483660}},
      {"no usable time: no times", {"", "10:21:00"}, {}},
  };
  for (const auto& c : cases) {
    RecordStore records;
    for (const std::string& timestamp : c.timestamps) Add(records, timestamp);
    ChartModel chart;
    DrawChannelChart(22, records, true, chart);
    EXPECT_EQ(chart.times, c.times) << c.name;
    ClearChart(chart);
    EXPECT_TRUE(chart.times.empty());
  }
}

// Forgotten records count as none: the chart gets neither rows nor labels, and the spacing is 0.
TEST(ChannelChartTest, NoRecordsGiveAnEmptyChart) {
  RecordStore records = RecordsOfCount(5);
  records.Forget();
  ChartModel chart;
  DrawChannelChart(22, records, true, chart);
  EXPECT_TRUE(chart.rows.empty());
  EXPECT_TRUE(chart.labels.empty());
  EXPECT_EQ(chart.labelSpacing, 0);
}

// The spacing is the count divided by 40 with halves rounded to the even number: 60 gives 1.5 and
// so 2, 100 gives 2.5 and also 2, 140 gives 3.5 and so 4. Up to 40 records it is 0.
struct SpacingCase {
  int records;
  std::int64_t spacing;
};

class ChannelChartSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(ChannelChartSpacingTest, MoreThan40RecordsGetOneLabelEveryRoundedCountOver40Rows) {
  const RecordStore records = RecordsOfCount(GetParam().records);
  ChartModel chart;
  // With 1 or 40 records the expected spacing is 0, so the drawing must write that 0 and not
  // merely skip the field.
  chart.labelSpacing = 7;  // what an earlier drawing left
  DrawChannelChart(0, records, true, chart);
  EXPECT_EQ(chart.labelSpacing, GetParam().spacing);
  EXPECT_EQ(chart.rows.size(), static_cast<std::size_t>(GetParam().records));
  EXPECT_EQ(chart.labels.size(), static_cast<std::size_t>(GetParam().records));
}

INSTANTIATE_TEST_SUITE_P(Counts, ChannelChartSpacingTest,
                         ::testing::Values(SpacingCase{1, 0}, SpacingCase{40, 0},
                                           SpacingCase{41, 1}, SpacingCase{60, 2},
                                           SpacingCase{100, 2}, SpacingCase{140, 4},
                                           SpacingCase{180, 4}, SpacingCase{300, 8},
                                           SpacingCase{20000, 500}),
                         [](const auto& info) { return std::to_string(info.param.records); });

TEST(ChannelChartTest, Channel44LeavesTheChartAsItWas) {
  RecordStore records;
  Add(records, "2026-03-14 10:21:00", kRawPerNanoTesla);
  ChartModel chart;
  DrawChannelChart(22, records, true, chart);
  // The second record and the unticked bar box would both show if channel 44 were drawn: a second
  // row, the line type and the wide pen.
  Add(records, "2026-03-14 10:21:02", 2 * kRawPerNanoTesla);
  DrawChannelChart(44, records, false, chart);
  EXPECT_EQ(chart.type, ChartType::kBar);
  EXPECT_EQ(chart.penWidth, 1);
  EXPECT_EQ(chart.rows, (Rows{1.0}));
}

TEST(ChannelChartTest, BarBoxRedrawsTheSelectedChannel) {
  TestSession session;
  session->ChooseChannel(9);
  session->ShowChannelAsBars(false);
  EXPECT_FALSE(session->Window().channelChart.barBox);
  EXPECT_EQ(session->Window().channelChart.chart.type, ChartType::kLine);
  EXPECT_EQ(session->Window().channelChart.chart.penWidth, 30);
  session->ShowChannelAsBars(true);
  EXPECT_TRUE(session->Window().channelChart.barBox);
  EXPECT_EQ(session->Window().channelChart.chart.type, ChartType::kBar);
  EXPECT_EQ(session->Window().channelChart.chart.penWidth, 1);
}

TEST(ChannelChartTest, BarBoxWithChannel44SelectedDrawsNothing) {
  TestSession session;
  session->ChooseChannel(44);
  // A copy, not a reference, because the window's own chart is what the next call could change.
  // The tick of the box still follows the user even though nothing is drawn.
  const ChartModel before = session->Window().channelChart.chart;
  session->ShowChannelAsBars(false);
  EXPECT_FALSE(session->Window().channelChart.barBox);
  EXPECT_EQ(session->Window().channelChart.chart.type, before.type);
  EXPECT_EQ(session->Window().channelChart.chart.penWidth, before.penWidth);
}

// A chart that follows new records is the chart drawn over all of them, also when a gap, a record
// without time or the step of the labels changes on the way.
TEST(ChannelChartTest, ExtendedChartIsTheChartDrawnOverAllRecords) {
  RecordStore records;
  ChartModel followed;
  DrawChannelChart(22, records, true, followed);
  // This number tells a chart that was extended from one drawn anew: extending keeps it, and each
  // full drawing gives another.
  const std::uint64_t drawing = followed.drawing;
  // 130 records take the label spacing through 0, 1, 2 and 3. The first usable time comes with
  // record 4, at which point the three rows before it have to be given that time afterwards.
  for (int n = 1; n <= 130; ++n) {
    // No usable time until the fourth record, then one missing now and then.
    Add(records,
        n < 4 || n % 7 == 0
            ? ""
            : "2026-03-14 10:" + std::to_string(21 + n / 50) + ":" + std::to_string(10 + n % 50),
        n);
    // Leaving out every third call makes the next one catch up on two records at once, as when
    // several arrive between two updates.
    if (n % 3 != 0) ExtendChannelChart(22, records, followed);
  }
  // Record 130 was already taken in by the loop, so this call finds nothing new and must leave the
  // chart as it is.
  ExtendChannelChart(22, records, followed);
  ChartModel drawn;
  DrawChannelChart(22, records, true, drawn);
  EXPECT_EQ(followed.rows, drawn.rows);
  EXPECT_EQ(followed.labels, drawn.labels);
  EXPECT_EQ(followed.labelSpacing, drawn.labelSpacing);
  EXPECT_EQ(followed.times, drawn.times);
  EXPECT_EQ(followed.type, drawn.type);
  EXPECT_EQ(followed.drawing, drawing);
  DrawChannelChart(22, records, true, followed);
  EXPECT_NE(followed.drawing, drawing);
}

}  // namespace
}  // namespace morvik::testing
