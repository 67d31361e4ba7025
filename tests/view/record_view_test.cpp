// The record view: ShowRecord, the record slider and its counter, the choice of the charted
// channel and the window as it starts.
#include "view/record_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/frame_builder.h"
#include "support/record_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// Raw field values of channels 0 to 39, as the frame carries them.
using RawValues = std::vector<std::pair<int, std::int64_t>>;

// Stores one record built from a frame with the listed raw values. Channels left out keep the
// frame's default, which shows as zero. The time is kept as plain text, so a test may pass "a" or
// "old 3" where only the label matters.
void Add(RecordStore& store, std::string_view time, const RawValues& raws = {},
         double heading = 0.0) {
  TelemetryFrame frame;
  for (const auto& [channel, raw] : raws) frame.Raw(channel, raw);
  AppendRecord(store, time, frame, heading);
}

// Holds a store and a window without a session, so the tests call the view functions directly. The
// constructor fills the name and unit labels first because SelectChannel builds the chart caption
// from them.
class RecordViewTest : public ::testing::Test {
 protected:
  RecordViewTest() { InitChannelLabels(window.channels); }

  // Returns a reference into the live window, so a later ShowRecord changes what an earlier result
  // refers to. A test that compares before and after has to copy the boxes.
  const std::string& Box(int channel) const { return window.channels.valueBoxes[channel]; }

  RecordStore records;
  WindowModel window;
  NumberFormat point{'.'};
};

// ---- ShowRecord -------------------------------------------------------------------------------

struct ShownCase {
  const char* name;
  int channel;
  // A double holds every 32-bit integer exactly, so 4294967295 survives the cast to std::int64_t
  // in the test, while the same field can also carry a fractional heading.
  double raw;  // the field's raw value; for the heading the heading itself
  char separator;
  std::string expected;
};

class ShowRecordTextTest : public RecordViewTest,
                           public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShowRecordTextTest, ValueBoxShowsTheValueInItsChannelsForm) {
  const ShownCase& c = GetParam();
  if (c.channel < kFrameFieldChannelCount) {
    // Channels below kFrameFieldChannelCount are read from the frame, so the case's number goes in
    // as that channel's raw field.
    Add(records, "2026-03-14 10:21:00", {{c.channel, static_cast<std::int64_t>(c.raw)}});
  } else {
    // The remaining channels have no raw field. The heading reaches the record as an argument of
    // its own; Azimut and Elevation get no input here, which is why their cases expect zero.
    Add(records, "2026-03-14 10:21:00", {}, c.channel == kHeadingChannel ? c.raw : 0.0);
  }
  ShowRecord(1, records, NumberFormat(c.separator), window.channels, window.record);
  EXPECT_EQ(Box(c.channel), c.expected);
}

// Whole-number channels ignore the separator and get no digit grouping; only values with decimals
// use it. Worked values: 4294967295 s is 49710 days (4294944000 s) and 23295 s, hence 06:28:15; a
// wheel count of -41 shows as -12.30, so 0.3 for each count. A raw -1 on channel 19 rounds to zero
// and must lose its sign. The case names become test names, which GoogleTest restricts to letters,
// digits and underscores, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Channels, ShowRecordTextTest,
    ::testing::Values(
        ShownCase{"UptimeOfOneDay", 0, 86400, '.', "86400  (1d 00:00:00)"},
        ShownCase{"UptimeZero", 0, 0, '.', "0  (0d 00:00:00)"},
        ShownCase{"UptimeJustUnderADay", 0, 86399, '.', "86399  (0d 23:59:59)"},
        ShownCase{"UptimeWithTopBitSet", 0, 4294967295.0, '.', "4294967295  (49710d 06:28:15)"},
        ShownCase{"ClockAtTheEpoch", 1, 0, '.', "0  (1970-01-01 00:00:00)"},
        ShownCase{"ClockInAPass", 1, 1773483660, '.', "1773483660  (2026-03-14 10:21:00)"},
        ShownCase{"ClockAfter2038", 1, 2147483648.0, '.', "2147483648  (2038-01-19 03:14:08)"},
        ShownCase{"ClockAtItsLastSecond", 1, 4294967295.0, '.',
                  "4294967295  (2106-02-07 06:28:15)"},
        ShownCase{"ResetCount", 2, 17, '.', "17"}, ShownCase{"CurrentMode", 3, 255, '.', "255"},
        ShownCase{"BootReasonWithTopBitSet", 4, 2147483648.0, '.', "2147483648"},
        ShownCase{"FreeHeapWithTopBitSet", 5, 4294967295.0, ',', "4294967295"},
        ShownCase{"SequenceNumber", 6, 65535, ',', "65535"},
        ShownCase{"AdcsModeWithTopBitSet", 18, 3000000000.0, '.', "3000000000"},
        ShownCase{"ExperimentsRun", 36, 42, '.', "42"}, ShownCase{"CurrentState", 39, 1, '.', "1"},
        ShownCase{"BatteryVoltage", 9, 3300, '.', "3.30"},
        ShownCase{"BatteryVoltageWithComma", 9, 3300, ',', "3,30"},
        ShownCase{"NegativeTemperature", 16, -150, '.', "-1.50"},
        ShownCase{"NegativeTemperatureWithComma", 16, -150, ',', "-1,50"},
        ShownCase{"TinyNegativeIsNoNegativeZero", 19, -1, '.', "0.00"},
        ShownCase{"SunVector", 21, 9830, ',', "0,60"},
        ShownCase{"FineGyro", 31, 65536 * 6300 / 256, '.', "1.00"},
        ShownCase{"Wheel", 35, -41, '.', "-12.30"},
        ShownCase{"Heading", 41, 44.999999983, '.', "45.00"},
        ShownCase{"Azimut", 42, 0, ',', "0,00"}, ShownCase{"Elevation", 43, 0, '.', "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordViewTest, ShowRecordWritesChannels0To43AndTheRecordsTime) {
  // A marker in each box makes a box that ShowRecord skips stand out from one it writes as zero or
  // empty.
  window.channels.valueBoxes.fill("old");
  Add(records, "2026-03-14 10:21:00");
  // Raw 60 shows as 3.00, so 80 and 240 stand for 4.00 and 12.00, and the magnitude is the root of
  // 9 + 16 + 144 = 169, which is 13.00. Record 1 has zero axes, so a magnitude taken from the
  // wrong record would differ.
  Add(records, "2026-03-14 10:21:02", {{6, 7}, {22, 60}, {23, 80}, {24, 240}}, 90.0);
  ShowRecord(2, records, point, window.channels, window.record);

  for (int c = 0; c < 44; ++c) EXPECT_NE(Box(c), "old") << c;
  // Channel 44 lies outside the range ShowRecord writes, so its box keeps the marker.
  EXPECT_EQ(Box(44), "old");
  EXPECT_EQ(Box(6), "7");
  EXPECT_EQ(Box(8), "0");
  EXPECT_EQ(Box(12), "0.00");
  EXPECT_EQ(Box(22), "3.00");
  EXPECT_EQ(Box(40), "13.00");  // the field magnitude of the record's own axes
  EXPECT_EQ(Box(41), "90.00");
  EXPECT_EQ(window.record.timeLabel, "2026-03-14 10:21:02");
}

// Record 1 holds small values in the same fields and is shown first, so a box that kept its old
// text for a large value would be noticed. Treating the fields as signed 32-bit numbers would turn
// 2147483648 negative; as unsigned it is 24855 days and 11648 s, which gives 03:14:08.
TEST_F(RecordViewTest, UnsignedFieldsWithTheirTopBitSetShowTheRecordsOwnValue) {
  Add(records, "a", {{0, 5}, {1, 6}, {4, 7}, {5, 8}, {18, 9}});
  Add(records, "b",
      {{0, 2147483648}, {1, 3000000000}, {4, 4294967295}, {5, 2147483649}, {18, 4000000000}});
  ShowRecord(1, records, point, window.channels, window.record);
  ShowRecord(2, records, point, window.channels, window.record);

  EXPECT_EQ(Box(0), "2147483648  (24855d 03:14:08)");
  EXPECT_EQ(Box(1), "3000000000  (2065-01-24 05:20:00)");
  EXPECT_EQ(Box(4), "4294967295");
  EXPECT_EQ(Box(5), "2147483649");
  EXPECT_EQ(Box(18), "4000000000");
}

// The middle record is shown so that its time differs from both ends of the span. The span depends
// on the store alone, the time label on the chosen record.
TEST_F(RecordViewTest, TimeSpanRunsFromTheFirstToTheLastRecordWhicheverIsShown) {
  Add(records, "2026-03-14 10:21:00");
  Add(records, "2026-03-14 10:21:02");
  Add(records, "2026-03-14 10:21:04");
  ShowRecord(2, records, point, window.channels, window.record);
  EXPECT_EQ(window.record.timeSpanLabel, "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:21:04");
  EXPECT_EQ(window.record.timeLabel, "2026-03-14 10:21:02");
}

TEST_F(RecordViewTest, TimeSpanOfOneRecordNamesItTwice) {
  Add(records, "2026-03-14 10:21:00");
  ShowRecord(1, records, point, window.channels, window.record);
  EXPECT_EQ(window.record.timeSpanLabel, "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:21:00");
}

// Records without a time neither begin nor end the span: never " -> 10:21:04".
TEST_F(RecordViewTest, TimeSpanIsThatOfTheRecordsWithATime) {
  Add(records, "");
  Add(records, "2026-03-14 10:21:02");
  Add(records, "");
  Add(records, "2026-03-14 10:21:04");
  Add(records, "");
  ShowRecord(1, records, point, window.channels, window.record);
  EXPECT_EQ(window.record.timeSpanLabel, "time span: 2026-03-14 10:21:02 -> 2026-03-14 10:21:04");
  RecordStore untimed;
  Add(untimed, "");
  Add(untimed, "");
  ShowRecord(2, untimed, point, window.channels, window.record);
  EXPECT_EQ(window.record.timeSpanLabel, "time span: no times");
}

// After Forget the record count is zero, so there is no first or last record to name. The preset
// text would be lost if ShowRecord wrote anything to the label, even an empty string.
TEST_F(RecordViewTest, WithoutRecordsTheTimeSpanKeepsItsText) {
  Add(records, "2026-03-14 10:21:00", {{6, 3}});
  records.Forget();
  window.record.timeSpanLabel = "time span: earlier";
  ShowRecord(1, records, point, window.channels, window.record);
  EXPECT_EQ(window.record.timeSpanLabel, "time span: earlier");
  // Slot 1 still holds its record, and it is shown.
  EXPECT_EQ(Box(6), "3");
  EXPECT_EQ(window.record.timeLabel, "2026-03-14 10:21:00");
}

// Forget resets the count but leaves the slots as they are, and the next record goes into slot 1.
// Slots 2 and 3 therefore still hold the old records and can be shown, while the time span follows
// the count of one and names only "new 1".
TEST_F(RecordViewTest, SlotsAboveRecordCountShowWhatTheStoreHolds) {
  Add(records, "old 1", {{6, 1}});
  Add(records, "old 2", {{6, 2}});
  Add(records, "old 3", {{6, 3}, {9, 8120}});
  records.Forget();
  Add(records, "new 1", {{6, 11}});

  ShowRecord(3, records, point, window.channels, window.record);
  EXPECT_EQ(Box(6), "3");
  EXPECT_EQ(Box(9), "8.12");
  EXPECT_EQ(window.record.timeLabel, "old 3");
  EXPECT_EQ(window.record.timeSpanLabel, "time span: new 1 -> new 1");

  ShowRecord(1, records, point, window.channels, window.record);
  EXPECT_EQ(Box(6), "11");
}

// A filled record is shown first, so each checked box has to be overwritten. Slot 50 was never
// stored and reads as zeros with an empty time, shown in each channel's usual form rather than as
// blank boxes.
TEST_F(RecordViewTest, SlotNeverWrittenShowsAnEmptyRecord) {
  Add(records, "2026-03-14 10:21:00", {{6, 5}, {9, 1500}});
  ShowRecord(1, records, point, window.channels, window.record);
  ShowRecord(50, records, point, window.channels, window.record);
  EXPECT_EQ(Box(0), "0  (0d 00:00:00)");
  EXPECT_EQ(Box(1), "0  (1970-01-01 00:00:00)");
  EXPECT_EQ(Box(6), "0");
  EXPECT_EQ(Box(9), "0.00");
  EXPECT_EQ(window.record.timeLabel, "");
}

TEST_F(RecordViewTest, RecordNumbersBelowOneChangeNoBox) {
  Add(records, "2026-03-14 10:21:00", {{6, 5}});
  ShowRecord(1, records, point, window.channels, window.record);
  // This is a copy, not a reference, so it keeps the texts of record 1 while ShowRecord runs on
  // the same window.
  const auto boxes = window.channels.valueBoxes;
  // Record numbers start at 1. A lower number has to leave the boxes and the time label alone,
  // because no slot belongs to it.
  for (const std::int64_t n : {0, -1, -32768}) {
    ShowRecord(n, records, point, window.channels, window.record);
    EXPECT_EQ(window.channels.valueBoxes, boxes) << n;
    EXPECT_EQ(window.record.timeLabel, "2026-03-14 10:21:00") << n;
  }
}

// RecordSliderChanged takes the record number from the slider, so the test sets the position
// itself. The raw value is ten times the record number, which keeps the box text "30" distinct
// from the position 3.
TEST_F(RecordViewTest, SliderChangeWritesTheCounterAndShowsTheRecordAtItsPosition) {
  for (int i = 1; i <= 25; ++i) Add(records, "t" + std::to_string(i), {{6, i * 10}});
  // The maximum is set before the move because a slider without records has a maximum of 0, as the
  // window at start shows.
  window.record.slider.SetMaximum(25);
  window.record.slider.MoveTo(3);
  RecordSliderChanged(records, point, window.channels, window.record);
  EXPECT_EQ(window.record.counter, "#3 / 25");
  EXPECT_EQ(Box(6), "30");
  EXPECT_EQ(window.record.timeLabel, "t3");
}

// ---- The window at start and the slider of the session ----------------------------------------

TEST(WindowAtStartTest, StartsEmptyWithOption5SetAndTheSliderAtOne) {
  TestSession session;
  const WindowModel& window = InspectState(session).presenter.Window();
  for (int c = 0; c < kChannelCount; ++c) {
    EXPECT_EQ(window.channels.valueBoxes[c], "") << c;
    EXPECT_EQ(window.channels.valueBoxColours[c], kWindowBackground) << c;
    EXPECT_EQ(window.channels.channelOptions[c], c == 5) << c;
    // The names are padded with spaces to 19 characters, so "uptime" is followed by 13 of them.
    // Captions take over this padding.
    EXPECT_EQ(window.channels.nameLabels[c].size(), 19u) << c;
  }
  EXPECT_EQ(window.channels.nameLabels[0], "uptime             ");
  EXPECT_EQ(window.channels.unitLabels[0], "s");
  EXPECT_EQ(window.channels.unitLabels[2], "");
  EXPECT_EQ(window.channels.nameLabels[44], "Illumination       ");
  EXPECT_EQ(window.channels.unitLabels[44], "%");
  // The selected channel is 0 although option 5 is the one set. The two are separate state at the
  // start: no channel has been chosen yet, so the caption is empty as well.
  EXPECT_EQ(window.channels.selectedChannel, 0);
  EXPECT_EQ(window.channelChart.caption, "");
  EXPECT_EQ(window.record.timeLabel, "");
  EXPECT_EQ(window.record.timeSpanLabel, "");
  EXPECT_EQ(window.record.counter, "");
  EXPECT_EQ(window.status.statusLine, "");
  EXPECT_EQ(window.record.slider.Position(), 1);
  // Position 1 with a maximum of 0 means that there is no record to point at, and the slider is
  // disabled to match.
  EXPECT_EQ(window.record.slider.Maximum(), 0);
  EXPECT_FALSE(window.record.slider.Enabled());
  EXPECT_TRUE(window.channelChart.barBox);
  EXPECT_TRUE(window.signal.completePassBox);
  EXPECT_TRUE(window.signal.barBox);
  EXPECT_EQ(window.signal.offset, 0);
  EXPECT_TRUE(window.channelChart.chart.rows.empty());
}

// With no records loaded the move is ignored altogether: the position stays at 1 and the counter
// stays empty instead of naming a record that does not exist.
TEST(SessionSliderTest, DisabledSliderDoesNothing) {
  TestSession session;
  session->MoveRecordSlider(3);
  EXPECT_EQ(InspectState(session).presenter.Window().record.slider.Position(), 1);
  EXPECT_EQ(InspectState(session).presenter.Window().record.counter, "");
}

TEST(SessionSliderTest, SliderIsHeldWithinOneToRecordCount) {
  TestSession session;
  TempDir inputs;
  KissRecording recording;
  for (int i = 1; i <= 5; ++i) {
    // Each timestamp comes before the frame it dates. Channel 6 carries the record's own number,
    // so its box tells which record is shown. Appending i to "10:21:0" works only for single-digit
    // seconds.
    recording.Timestamp("2026-03-14 10:21:0" + std::to_string(i))
        .Frame(TelemetryFrame().Raw(6, i).Ax25());
  }
  recording.WriteTo(inputs.File("five.kss"));
  session.LoadKiss({inputs.File("five.kss")});

  session->MoveRecordSlider(3);
  EXPECT_EQ(InspectState(session).presenter.Window().record.counter, "#3 / 5");
  EXPECT_EQ(InspectState(session).presenter.Window().channels.valueBoxes[6], "3");
  EXPECT_EQ(InspectState(session).presenter.Window().record.timeLabel, "2026-03-14 10:21:03");

  // Positions outside the range move to the nearest end, so 99 becomes 5 and -4 becomes 1, and the
  // counter and boxes follow the held position, not the requested one.
  session->MoveRecordSlider(99);
  EXPECT_EQ(InspectState(session).presenter.Window().record.slider.Position(), 5);
  EXPECT_EQ(InspectState(session).presenter.Window().record.counter, "#5 / 5");
  EXPECT_EQ(InspectState(session).presenter.Window().channels.valueBoxes[6], "5");

  session->MoveRecordSlider(-4);
  EXPECT_EQ(InspectState(session).presenter.Window().record.slider.Position(), 1);
  EXPECT_EQ(InspectState(session).presenter.Window().record.counter, "#1 / 5");
  EXPECT_EQ(InspectState(session).presenter.Window().channels.valueBoxes[6], "1");
}

// ---- SelectChannel ----------------------------------------------------------------------------

struct CaptionCase {
  int channel;
  std::string caption;
};

class SelectChannelCaptionTest : public RecordViewTest,
                                 public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(SelectChannelCaptionTest, CaptionIsThePaddedNameAndTheUnitInParentheses) {
  // The store is empty here: caption and selection do not depend on there being any records.
  SelectChannel(GetParam().channel, records, window.channels, window.channelChart);
  EXPECT_EQ(window.channelChart.caption, GetParam().caption);
  EXPECT_EQ(window.channels.selectedChannel, GetParam().channel);
}

// The cases cover both forms. With a unit, a space and the unit in parentheses follow the
// 19-character name; without one, as for channels 2 and 39, the caption ends with the padded name
// and has no empty parentheses.
INSTANTIATE_TEST_SUITE_P(Channels, SelectChannelCaptionTest,
                         ::testing::Values(CaptionCase{0, "uptime              (s)"},
                                           CaptionCase{2, "reset count        "},
                                           CaptionCase{22, "magnetometer x      (nT)"},
                                           CaptionCase{25, "gyroscope x         (deg/s)"},
                                           CaptionCase{39, "current state      "},
                                           CaptionCase{44, "Illumination        (%)"}));

// The caption is built from the window's current labels, not from a fixed table, and a shorter
// name is not padded again.
TEST_F(RecordViewTest, CaptionUsesTheLabelsAsTheWindowShowsThem) {
  window.channels.nameLabels[9] = "renamed";
  window.channels.unitLabels[9] = "";
  SelectChannel(9, records, window.channels, window.channelChart);
  EXPECT_EQ(window.channelChart.caption, "renamed");
}

// Channel 3 is chosen first so that its box has to turn white again when 22 takes over. Box 44 is
// left out of the colouring and keeps the window background.
TEST_F(RecordViewTest, ChosenBoxTurnsLightYellowAndTheOthersWhite) {
  SelectChannel(3, records, window.channels, window.channelChart);
  SelectChannel(22, records, window.channels, window.channelChart);
  for (int c = 0; c < 44; ++c) {
    EXPECT_EQ(window.channels.valueBoxColours[c], c == 22 ? kChosenValueBox : kOtherValueBox) << c;
  }
  EXPECT_EQ(window.channels.valueBoxColours[44], kWindowBackground);
  EXPECT_EQ(kChosenValueBox, (Rgb{255, 255, 192}));
  EXPECT_EQ(kOtherValueBox, (Rgb{255, 255, 255}));
  EXPECT_EQ(kWindowBackground, (Rgb{240, 240, 240}));
}

TEST_F(RecordViewTest, SelectChannelClearsTheOtherOptionsUpTo43) {
  // Since each option starts set, the test shows which ones SelectChannel clears. It shows only
  // that option 12 survives; that a click sets an option is checked with ClickChannelOption below.
  window.channels.channelOptions.fill(true);
  SelectChannel(12, records, window.channels, window.channelChart);
  for (int c = 0; c < 44; ++c) EXPECT_EQ(window.channels.channelOptions[c], c == 12) << c;
  EXPECT_TRUE(window.channels.channelOptions[44]);
}

TEST_F(RecordViewTest, SelectChannel44ChangesCaptionAndColoursAndEmptiesTheChart) {
  Add(records, "2026-03-14 10:21:00", {{22, 60}});
  Add(records, "2026-03-14 10:21:02", {{22, 80}});
  SelectChannel(22, records, window.channels, window.channelChart);
  // The chart of channel 22 is copied before the next selection, so the check that it had rows
  // gives meaning to the empty chart afterwards.
  const ChartModel chart = window.channelChart.chart;
  // Both options are set by hand: 22 has to be cleared as one of 0 to 43, while 44 is left alone
  // even when it is itself the chosen channel.
  window.channels.channelOptions[44] = true;
  window.channels.channelOptions[22] = true;

  SelectChannel(44, records, window.channels, window.channelChart);

  EXPECT_EQ(window.channels.selectedChannel, 44);
  EXPECT_EQ(window.channelChart.caption, "Illumination        (%)");
  for (int c = 0; c < 44; ++c) {
    EXPECT_EQ(window.channels.valueBoxColours[c], kOtherValueBox) << c;
    EXPECT_FALSE(window.channels.channelOptions[c]) << c;
  }
  EXPECT_EQ(window.channels.valueBoxColours[44], kWindowBackground);
  EXPECT_TRUE(window.channels.channelOptions[44]);
  // No chart of another channel under its caption: the chart is empty.
  EXPECT_FALSE(chart.rows.empty());
  EXPECT_TRUE(window.channelChart.chart.rows.empty());
  EXPECT_TRUE(window.channelChart.chart.labels.empty());
}

TEST_F(RecordViewTest, SelectChannelDrawsTheChosenChannel) {
  Add(records, "2026-03-14 10:21:00", {{9, 8100}});
  Add(records, "2026-03-14 10:21:02", {{9, 8000}});
  SelectChannel(9, records, window.channels, window.channelChart);
  // The rows are compared as exact doubles, so a change in how raw 8100 becomes 8.1 can fail here
  // even if the box still shows 8.10.
  EXPECT_EQ(window.channelChart.chart.rows, (std::vector<std::optional<double>>{8.1, 8.0}));
}

TEST_F(RecordViewTest, ClickingAnyChannelLeavesOnlyItsOptionSetAmong0To43) {
  for (int chosen = 0; chosen < kChannelCount; ++chosen) {
    // A new window for each channel keeps the options set by earlier clicks from affecting the
    // next one. The outer loop includes 44, whose click must also clear all of 0 to 43.
    WindowModel fresh;
    InitChannelLabels(fresh.channels);
    ClickChannelOption(chosen, records, fresh.channels, fresh.channelChart);
    EXPECT_EQ(fresh.channels.selectedChannel, chosen);
    EXPECT_TRUE(fresh.channels.channelOptions[chosen]) << chosen;
    for (int c = 0; c < 44; ++c) {
      if (c != chosen) {
        EXPECT_FALSE(fresh.channels.channelOptions[c]) << chosen << " " << c;
      }
    }
  }
}

// SelectChannel never clears option 44, so ClickChannelOption has to do it when the click falls in
// the same group, here channels 42 and 43.
TEST_F(RecordViewTest, Option44IsClearedOnlyByItsOwnGroup) {
  ClickChannelOption(44, records, window.channels, window.channelChart);
  EXPECT_TRUE(window.channels.channelOptions[44]);

  // Channels of other groups, even the neighbouring "Magnetic field (calculated)", leave it set.
  ClickChannelOption(22, records, window.channels, window.channelChart);
  ClickChannelOption(40, records, window.channels, window.channelChart);
  EXPECT_TRUE(window.channels.channelOptions[44]);
  EXPECT_TRUE(window.channels.channelOptions[40]);
  EXPECT_FALSE(window.channels.channelOptions[22]);

  // Azimut and Elevation share the group "Satellite at QTH" with it.
  ClickChannelOption(43, records, window.channels, window.channelChart);
  EXPECT_FALSE(window.channels.channelOptions[44]);
  EXPECT_TRUE(window.channels.channelOptions[43]);
  // Option 44 is set again so that the click on 42 has something to clear; this click also clears
  // 43.
  ClickChannelOption(44, records, window.channels, window.channelChart);
  ClickChannelOption(42, records, window.channels, window.channelChart);
  EXPECT_FALSE(window.channels.channelOptions[44]);
  EXPECT_FALSE(window.channels.channelOptions[43]);
  EXPECT_TRUE(window.channels.channelOptions[42]);
}

// SetChannelOption acts only when the option goes from unset to set. The second call finds 22
// already set, so the preset caption stays and the chart keeps one row although the store now has
// two records. It therefore cannot serve to refresh a chart.
TEST_F(RecordViewTest, SettingAnOptionFromCodeSelectsTheChannelOnlyWhenItWasNotSet) {
  Add(records, "2026-03-14 10:21:00", {{22, 20}});
  SetChannelOption(22, records, window.channels, window.channelChart);
  EXPECT_EQ(window.channels.selectedChannel, 22);
  EXPECT_TRUE(window.channels.channelOptions[22]);
  EXPECT_FALSE(window.channels.channelOptions[5]);
  EXPECT_EQ(window.channelChart.caption, "magnetometer x      (nT)");
  EXPECT_EQ(window.channelChart.chart.rows.size(), 1u);

  Add(records, "2026-03-14 10:21:02", {{22, 40}});
  window.channelChart.caption = "unchanged";
  SetChannelOption(22, records, window.channels, window.channelChart);
  EXPECT_EQ(window.channelChart.caption, "unchanged");
  EXPECT_EQ(window.channelChart.chart.rows.size(), 1u);
}

// The highest channel is 44, so 45 and -1 are the nearest numbers outside the range. They must be
// turned away before they index the channel arrays.
TEST(SessionChannelTest, ClickOfAnUnknownOptionChangesNothing) {
  TestSession session;
  session->ChooseChannel(45);
  session->ChooseChannel(-1);
  EXPECT_EQ(InspectState(session).presenter.Window().channels.selectedChannel, 0);
  EXPECT_EQ(InspectState(session).presenter.Window().channelChart.caption, "");
  EXPECT_TRUE(InspectState(session).presenter.Window().channels.channelOptions[5]);
}

// The colours of a value beyond a bound can be read on the boxes they appear in: the chosen box's
// light yellow and the others' white. The text is small, so the bar is above WCAG's 4.5.
double RelativeLuminance(Rgb colour) {
  const auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

TEST(ValueColoursTest, AmberAndRedTextCanBeReadOnTheValueBoxes) {
  for (const Rgb text : {kValueText, kAmberValueText, kRedValueText}) {
    for (const Rgb box : {kChosenValueBox, kOtherValueBox}) {
      const double contrast = (RelativeLuminance(box) + 0.05) / (RelativeLuminance(text) + 0.05);
      EXPECT_GE(contrast, 5.5) << int{text.red} << "," << int{text.green} << " on "
                               << int{box.blue};
    }
  }
}

}  // namespace
}  // namespace morvik::testing
