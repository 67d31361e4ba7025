// The signal-strength chart: the complete pass and the record mode, style, offset, label spacing,
// and which commands redraw it.
#include "view/signal_chart.h"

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

// Splits each line at its first semicolon into time and value and merges them in the given order.
// A semicolon is required: without one, find returns npos, at + 1 wraps to 0, and both parts
// become the whole line.
SignalSamples SamplesOf(const std::vector<std::string>& lines) {
  SignalSamples samples;
  const NumberFormat format('.');
  for (const std::string& line : lines) {
    const auto at = line.find(';');
    samples.Merge(line.substr(0, at), line.substr(at + 1), format);
  }
  return samples;
}

void Add(RecordStore& records, std::string_view time) {
  AppendRecord(records, time);
}

// Counts seconds from 10:21:00, so 75 gives 10:22:15. Minutes do not carry into the hour, which
// keeps the result a valid time up to s = 2339, or 10:59:59.
std::string SecondOfThePass(int s) {
  const int minute = 21 + s / 60;
  const int second = s % 60;
  std::string text = "2026-03-14 10:" + std::to_string(minute) + ":";
  if (second < 10) text += '0';
  return text + std::to_string(second);
}

// Gives one sample per second with the value -s, so each sample has its own time and the row count
// equals the argument.
SignalSamples PassOf(int count) {
  std::vector<std::string> lines;
  for (int s = 0; s < count; ++s) lines.push_back(SecondOfThePass(s) + ";-" + std::to_string(s));
  return SamplesOf(lines);
}

TEST(SignalChartTest, BarBoxGivesBarsOfPenOneOrALineOfPen50WithLegendRF) {
  const SignalSamples samples = SamplesOf({"2026-03-14 10:21:00;-98"});
  const RecordStore records;
  // With complete false the empty store gives no rows, but type, pen width and legend must still
  // be set. Drawing the line first and the bars second on one window shows that each draw replaces
  // the earlier style.
  for (const bool complete : {true, false}) {
    WindowModel window;
    window.signal.completePassBox = complete;
    window.signal.barBox = false;
    DrawSignalChart(samples, records, window.signal);
    EXPECT_EQ(window.signal.chart.type, ChartType::kLine);
    EXPECT_EQ(window.signal.chart.penWidth, 50);
    EXPECT_EQ(window.signal.chart.legend, "RF");
    window.signal.barBox = true;
    DrawSignalChart(samples, records, window.signal);
    EXPECT_EQ(window.signal.chart.type, ChartType::kBar);
    EXPECT_EQ(window.signal.chart.penWidth, 1);
    EXPECT_EQ(window.signal.chart.legend, "RF");
  }
}

// ---- Complete pass ----------------------------------------------------------------------------

TEST(SignalChartTest, CompletePassPlotsEverySampleInListOrderWithHoursAndMinutes) {
  // The times run backwards to show that nothing is sorted. An empty or non-numeric value plots as
  // 0, and a leading space is accepted. A label is the five characters from index 11 of the line
  // with its value: "2026-03-14 11;-6" gives "11;-6", and "short;-5", with only eight characters,
  // gives an empty label.
  const SignalSamples samples =
      SamplesOf({"2026-03-14 10:22:00;-97.25", "2026-03-14 10:21:59; -98", "2026-03-14 10:21:58;",
                 "2026-03-14 10:21:57;strong", "short;-5", "2026-03-14 11;-6"});
  WindowModel window;
  // Nine old rows are more than the six new ones, so any left over from an earlier chart would
  // show up.
  window.signal.chart.rows = Rows(9, 1.0);
  window.signal.chart.labels = Labels(9, "old");
  DrawSignalChart(samples, RecordStore(), window.signal);

  EXPECT_EQ(window.signal.chart.rows, (Rows{-97.25, -98.0, 0.0, 0.0, -5.0, -6.0}));
  EXPECT_EQ(window.signal.chart.labels, (Labels{"10:22", "10:21", "10:21", "10:21", "", "11;-6"}));
}

TEST(SignalChartTest, OffsetRaisesEveryPlottedValue) {
  const SignalSamples samples =
      SamplesOf({"2026-03-14 10:21:00;-98.5", "2026-03-14 10:21:01;-120", "2026-03-14 10:21:02;x"});
  WindowModel window;
  window.signal.offset = 30;
  DrawSignalChart(samples, RecordStore(), window.signal);
  // The offset is added after the value is read: -98.5 + 30 is -68.5, and the unreadable "x"
  // counts as 0 and plots at 30.
  EXPECT_EQ(window.signal.chart.rows, (Rows{-68.5, -90.0, 30.0}));

  RecordStore records;
  Add(records, "2026-03-14 10:21:01");
  window.signal.completePassBox = false;
  DrawSignalChart(samples, records, window.signal);
  EXPECT_EQ(window.signal.chart.rows, (Rows{-90.0}));
}

struct SpacingCase {
  int samples;
  std::int64_t spacing;
};

class SignalChartSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(SignalChartSpacingTest, OneLabelEveryFiftiethOfTheRowsAtLeastEveryRow) {
  const SpacingCase& c = GetParam();
  WindowModel window;
  DrawSignalChart(PassOf(c.samples), RecordStore(), window.signal);
  EXPECT_EQ(window.signal.chart.rows.size(), static_cast<std::size_t>(c.samples));
  EXPECT_EQ(window.signal.chart.labels.size(), static_cast<std::size_t>(c.samples));
  // Without samples only the empty rows and labels are checked, so the spacing given for that case
  // is not compared.
  if (c.samples > 0) {
    EXPECT_EQ(window.signal.chart.labelSpacing, c.spacing);
  }
}

// The spacing is the row count divided by 50, rounded to the nearest whole number with halves
// going to the even one, and at least 1. So 75 gives 1.5 and then 2, 125 gives 2.5 and also 2, and
// 175 gives 3.5 and then 4; 25 gives 0.5, which would round to 0 and is raised to 1.
INSTANTIATE_TEST_SUITE_P(Counts, SignalChartSpacingTest,
                         ::testing::Values(SpacingCase{0, 1}, SpacingCase{1, 1}, SpacingCase{10, 1},
                                           SpacingCase{25, 1}, SpacingCase{26, 1},
                                           SpacingCase{60, 1}, SpacingCase{75, 2},
                                           SpacingCase{125, 2}, SpacingCase{175, 4},
                                           SpacingCase{600, 12}),
                         [](const auto& info) { return std::to_string(info.param.samples); });

// ---- Record mode ------------------------------------------------------------------------------

TEST(SignalChartTest, RecordModeTakesTheFirstSampleOfTheRecordsSecond) {
  // Three samples fall in second 10:21:02. The first in the list wins, not the earliest or the
  // exact one, so that record plots -80 + 5 = -75.
  const SignalSamples samples = SamplesOf({
      "2026-03-14 10:21:02.7;-80",
      "2026-03-14 10:21:00;-91",
      "2026-03-14 10:21:02.1;-70",
      "2026-03-14 10:21:02;-60",
  });
  RecordStore records;
  // Five old records are stored and forgotten before four new ones are added. Slot 5 still holds
  // "stale", so a fifth row would mean that the chart read past the record count.
  Add(records, "stale");
  Add(records, "stale");
  Add(records, "stale");
  Add(records, "stale");
  Add(records, "stale");
  records.Forget();
  // The " UTC" ending and the samples' fractions must not prevent a match, since only the time up
  // to the second counts. Records without a sample, and the one with an empty time, keep a row
  // with no value so that rows and records stay aligned.
  Add(records, "2026-03-14 10:21:02 UTC");
  Add(records, "2026-03-14 10:21:01");
  Add(records, "2026-03-14 10:21:00");
  Add(records, "");

  WindowModel window;
  window.signal.completePassBox = false;
  // A spacing other than 0 is set beforehand, so the 0 expected below must have been written by
  // the record mode.
  window.signal.chart.labelSpacing = 7;
  window.signal.offset = 5;
  DrawSignalChart(samples, records, window.signal);

  EXPECT_EQ(window.signal.chart.rows, (Rows{-75.0, std::nullopt, -86.0, std::nullopt}));
  EXPECT_EQ(window.signal.chart.labels, (Labels{"10:21", "10:21", "10:21", ""}));
  EXPECT_EQ(window.signal.chart.labelSpacing, 0);
}

// In record mode the rows follow the records, not the samples: five samples without a record give
// no row, while one record without samples gives one labelled row with no value.
TEST(SignalChartTest, NoRecordsOrNoSamplesGiveNoRowsOrOnlyEmptyRows) {
  WindowModel window;
  window.signal.completePassBox = false;
  DrawSignalChart(PassOf(5), RecordStore(), window.signal);
  EXPECT_TRUE(window.signal.chart.rows.empty());
  EXPECT_TRUE(window.signal.chart.labels.empty());

  RecordStore records;
  Add(records, "2026-03-14 10:21:00");
  DrawSignalChart(SignalSamples(), records, window.signal);
  EXPECT_EQ(window.signal.chart.rows, (Rows{std::nullopt}));
  EXPECT_EQ(window.signal.chart.labels, (Labels{"10:21"}));
}

// ---- Through the window's controls ------------------------------------------------------------

class SignalChartSessionTest : public ::testing::Test {
 protected:
  void ReadContinuum(std::string_view content) {
    // The counter gives each file a new name, so one test can read several without overwriting an
    // earlier one.
    const std::string path = inputs.File("signal" + std::to_string(++files_) + ".csv");
    WriteFile(path, content);
    session->ReadContinuumFile(path);
  }
  // KISS records at the given seconds of the pass, each with its own timestamp frame.
  void LoadRecords(const std::vector<int>& seconds) {
    KissRecording recording;
    for (const int s : seconds) {
      // The half second must not keep a record from matching a sample given in whole seconds.
      recording.Timestamp(SecondOfThePass(s) + ".500").Frame(TelemetryFrame().Raw(6, s).Ax25());
    }
    const std::string path = inputs.File("records" + std::to_string(++files_) + ".kss");
    recording.WriteTo(path);
    session.LoadKiss({path});
  }
  // Refers to the live chart, so a test that needs an earlier state has to copy it.
  const ChartModel& Chart() const { return InspectState(session).presenter.Window().signal.chart; }
  const WindowModel& Window() const { return InspectState(session).presenter.Window(); }

  TempDir inputs;
  TestSession session;

 private:
  int files_ = 0;
};

TEST_F(SignalChartSessionTest, BoxesRedrawTheChart) {
  EXPECT_TRUE(Window().signal.completePassBox);
  EXPECT_TRUE(Window().signal.barBox);
  EXPECT_EQ(Window().signal.offset, 0);
  ReadContinuum("2026-03-14 10:21:00;-90\r\n2026-03-14 10:21:01;-91\r\n");
  // Only one of the two seconds has a record, so the modes differ visibly: two rows for the
  // complete pass, one in record mode.
  LoadRecords({1});
  ASSERT_EQ(Chart().rows, (Rows{-90.0, -91.0}));

  session->ShowSignalOfCompletePass(false);
  EXPECT_FALSE(Window().signal.completePassBox);
  EXPECT_EQ(Chart().rows, (Rows{-91.0}));
  EXPECT_EQ(Chart().labelSpacing, 0);

  // A change of style keeps the chosen mode, and the return to the complete pass below keeps the
  // line style.
  session->ShowSignalAsBars(false);
  EXPECT_FALSE(Window().signal.barBox);
  EXPECT_EQ(Chart().type, ChartType::kLine);
  EXPECT_EQ(Chart().penWidth, 50);
  EXPECT_EQ(Chart().rows, (Rows{-91.0}));

  session->ShowSignalOfCompletePass(true);
  EXPECT_TRUE(Window().signal.completePassBox);
  EXPECT_EQ(Chart().rows, (Rows{-90.0, -91.0}));
  EXPECT_EQ(Chart().labelSpacing, 1);
  EXPECT_EQ(Chart().type, ChartType::kLine);

  session->ShowSignalAsBars(true);
  EXPECT_TRUE(Window().signal.barBox);
  EXPECT_EQ(Chart().type, ChartType::kBar);
  EXPECT_EQ(Chart().penWidth, 1);
}

TEST_F(SignalChartSessionTest, OffsetIsHeldWithin0To100AndRedrawsOnlyWhenItChanges) {
  session->ShowSignalOfCompletePass(false);  // record mode: rows follow the records
  ReadContinuum("2026-03-14 10:21:00;-90\r\n2026-03-14 10:21:02;-92\r\n");
  LoadRecords({0, 2});
  ASSERT_TRUE(Chart().rows.empty());  // the load did not redraw

  // The offset is already 0, and -5 is held at 0, so neither move changes it and the chart stays
  // empty although records are now loaded.
  session->MoveSignalOffset(0);
  session->MoveSignalOffset(-5);
  EXPECT_EQ(Window().signal.offset, 0);
  EXPECT_TRUE(Chart().rows.empty());

  // 150 is held at 100, which is a change and therefore redraws: -90 + 100 = 10 and -92 + 100 = 8.
  session->MoveSignalOffset(150);
  EXPECT_EQ(Window().signal.offset, 100);
  EXPECT_EQ(Chart().rows, (Rows{10.0, 8.0}));

  // The load brings three records, but 101 is held at the current 100, so the chart keeps its two
  // old rows until the move to 30.
  LoadRecords({0, 1, 2});
  session->MoveSignalOffset(101);
  EXPECT_EQ(Window().signal.offset, 100);
  EXPECT_EQ(Chart().rows.size(), 2u);

  session->MoveSignalOffset(30);
  EXPECT_EQ(Window().signal.offset, 30);
  EXPECT_EQ(Chart().rows, (Rows{-60.0, std::nullopt, -62.0}));
  EXPECT_EQ(Chart().labels, (Labels{"10:21", "10:21", "10:21"}));
}

TEST_F(SignalChartSessionTest, LoadsDoNotRedrawIt) {
  ReadContinuum("2026-03-14 10:21:00;-90\r\n2026-03-14 10:21:02;-92\r\n");
  session->ShowSignalOfCompletePass(false);
  session->ShowSignalAsBars(false);
  // The copy is taken in record mode with no records, so it has no rows, and any redraw by one of
  // the loads would add some.
  const ChartModel before = Chart();
  ASSERT_TRUE(before.rows.empty());

  LoadRecords({0, 2});
  EXPECT_EQ(Chart().rows, before.rows);

  const std::string satnogs = inputs.File("pass.csv");
  // The later second is written first, yet the rows at the end come out in time order: -90 + 1 =
  // -89 for second 0, then -92 + 1 = -91 for second 2.
  WriteFile(satnogs, SatnogsLine(SecondOfThePass(2), TelemetryFrame().Raw(6, 2).Ax25()) +
                         SatnogsLine(SecondOfThePass(0), TelemetryFrame().Raw(6, 0).Ax25()));
  session->LoadSatnogsFiles({satnogs});
  // Confirms that the load took place and replaced the two KISS records rather than adding to
  // them, so the unchanged chart is not the result of a load that did nothing.
  ASSERT_EQ(InspectState(session).decoder.Records().RecordCount(), 2);
  EXPECT_EQ(Chart().rows, before.rows);
  EXPECT_EQ(Chart().labels, before.labels);
  EXPECT_EQ(Chart().type, ChartType::kLine);
  EXPECT_EQ(Chart().penWidth, 50);

  // The next redraw shows the SatNOGS records, whose timestamps end in " UTC".
  session->MoveSignalOffset(1);
  EXPECT_EQ(Chart().rows, (Rows{-89.0, -91.0}));
}

}  // namespace
}  // namespace morvik::testing
