// Limits and alarms in a session: limits.ini at start-up and on reload, the alarms of a load and
// of a live link, "Check limits", the alarm export, and the marks of the record view and chart.
#include "app/limit_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "batch/batch_state.h"
#include "support/frame_builder.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

const std::string kExamples = ExamplesDir();
constexpr int kCpu = 16;

// Limits go through limits.ini and ReloadLimits, so the tests cover the reading of the file as
// well as the checks. A value lists its bounds as red low, yellow low, yellow high, red high; an
// empty place sets none.
class LimitCommandsTest : public ::testing::Test {
 protected:
  void SetLimits(std::string_view text) {
    WriteFile(session.home.File("limits.ini"), text);
    session->ReloadLimits();
  }
  void LoadPass() { session.LoadKiss({kExamples + "/pass.kss"}); }
  const std::vector<Alarm>& Alarms() const { return InspectState(session).alarms.Alarms(); }
  const WindowModel& Window() { return session->Window(); }

  TestSession session;
};

// A session of its own, built over a home folder that already holds limits.ini when StartUp reads
// it.
TEST_F(LimitCommandsTest, StartUpReadsLimitsIniAndReportsItsBadLinesOnce) {
  TempDir home;
  WriteFile(home.File("limits.ini"), "CPU temp = , , 25, 27\nCPU = 1\n");
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Session started(Seams{messages, events, dialogs}, ProgramPaths{home.Path()}, '.');
  started.StartUp();
  // A bad line does not discard the good one before it.
  EXPECT_EQ(started.Stores().Limits()[kCpu].Bound(LimitBound::kYellowHigh), 25);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Limits");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kInformation);
  EXPECT_EQ(messages.shown[0].text,
            "limits.ini: 1 line skipped\nline 2: \"CPU\" is not a channel (a number 0 to 43 or a "
            "name as the window shows it)");
  EXPECT_EQ(started.Window().alarms.limitsReport, messages.shown[0].text);
  // Loads and other commands never report it again.
  started.LoadKissFiles({kExamples + "/pass.kss"});
  EXPECT_EQ(messages.shown.size(), 1u);
}

// The example limits predict the sample pass's alarms: the CPU warms beyond 25 C three times for
// a record, then beyond 27 C until the end.
TEST_F(LimitCommandsTest, ExampleLimitsGiveTheSamplePassItsAlarms) {
  SetLimits(ReadFile(kExamples + "/limits.ini"));
  EXPECT_TRUE(session.messages.shown.empty());
  LoadPass();
  ASSERT_EQ(Alarms().size(), 4u);
  for (const Alarm& alarm : Alarms()) EXPECT_EQ(alarm.channel, kCpu);
  EXPECT_EQ(Alarms()[0].level, AlarmLevel::kYellow);
  EXPECT_EQ(Alarms()[3].level, AlarmLevel::kRed);
  EXPECT_EQ(Alarms()[3].first, 175);
  EXPECT_EQ(Alarms()[3].last, 300);
  EXPECT_EQ(Alarms()[3].lastTime.View(), "2026-03-14 10:30:58");
  EXPECT_EQ(Window().alarms.summary, "4 alarms: 1 red, 3 yellow");
  EXPECT_EQ(Window().alarms.rows->Count(), 4);

  EXPECT_FALSE(session->CheckLimits());
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Limits");
  EXPECT_EQ(session.messages.shown[0].text, "4 alarms: 1 red, 3 yellow");
  // Alarms are a finding, not a failure of the program: a warning.
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kWarning);
}

// The alarm pane never says "no alarms" where nothing was checked: without limits it says where
// they go, before any record (or after a load that gave none) that there is nothing to check.
TEST_F(LimitCommandsTest, SummarySaysWhenThereIsNothingToCheck) {
  EXPECT_EQ(Window().alarms.summary, "no limits set (limits.ini in the program folder)");
  LoadPass();
  EXPECT_EQ(Window().alarms.summary, "no limits set (limits.ini in the program folder)");
  SetLimits("CPU temp = , , 25, 27\n");
  EXPECT_EQ(Window().alarms.summary, "4 alarms: 1 red, 3 yellow");
  EXPECT_EQ(Window().status.statusLine,
            "limits reloaded: 1 channel has limits, 4 alarms: 1 red, 3 yellow");
  TempDir inputs;
  WriteFile(inputs.File("empty.kss"), "");
  session.LoadKiss({inputs.File("empty.kss")});
  EXPECT_EQ(Window().alarms.summary, "no records to check");
  SetLimits("CPU temp = , , 90, 99\n");
  LoadPass();
  EXPECT_EQ(Window().alarms.summary, "no alarms");
  SetLimits("");
  EXPECT_EQ(Window().status.statusLine, "limits reloaded: none are set (limits.ini)");
}

// A limits.ini that is there but cannot be read watches nothing: "Check limits" fails with an
// error rather than pass, so that a cron job's check does not go quiet.
TEST_F(LimitCommandsTest, CheckFailsWhenLimitsIniIsThereButNotRead) {
  std::filesystem::create_directory(session.home.File("limits.ini"));
  session->ReloadLimits();
  LoadPass();
  session.messages.shown.clear();
  EXPECT_FALSE(session->CheckLimits());
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Limits");
  EXPECT_EQ(session.messages.shown[0].text,
            "limits.ini was not read: not a regular file; no limits are checked");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kError);

  // Read again once it is a file: the check passes again.
  std::filesystem::remove(session.home.File("limits.ini"));
  SetLimits("CPU temp = , , 80, 90\n");
  session.messages.shown.clear();
  EXPECT_TRUE(session->CheckLimits());
  EXPECT_TRUE(session.messages.shown.empty());
}

// No limits at all and limits that nothing exceeds both pass the check, but the status line tells
// them apart. The sample pass warms beyond 27 but stays within 80.
TEST_F(LimitCommandsTest, CheckWithoutAlarmsSaysSoInTheStatusLine) {
  LoadPass();
  EXPECT_TRUE(session->CheckLimits());
  EXPECT_EQ(Window().status.statusLine, "limits: none are set (limits.ini)");
  SetLimits("CPU temp = , , 80, 90\n");
  EXPECT_TRUE(session->CheckLimits());
  EXPECT_EQ(Window().status.statusLine, "limits: no alarms");
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(LimitCommandsTest, ReloadComputesTheAlarmsOfTheLoadedRecordsAnew) {
  LoadPass();
  EXPECT_TRUE(Alarms().empty());
  SetLimits("changed = free heap bytes\n");
  EXPECT_EQ(Alarms().size(), 297u);  // 300 records, and three times two alike in a row
  SetLimits("");
  EXPECT_TRUE(Alarms().empty());
  EXPECT_EQ(Window().alarms.summary, "no limits set (limits.ini in the program folder)");
}

TEST_F(LimitCommandsTest, AnotherLoadStartsTheAlarmsOver) {
  SetLimits("CPU temp = , , 25, 27\n");
  LoadPass();
  ASSERT_EQ(Alarms().size(), 4u);
  TempDir dir;
  // The raw 2600 has to come out between 25 and 27 for the yellow alarm expected below. With the
  // four earlier alarms gone, the new one starts at record 1.
  KissRecording().Frame(TelemetryFrame().Raw(kCpu, 2600).Ax25()).WriteTo(dir.File("one.kss"));
  session.LoadKiss({dir.File("one.kss")});
  ASSERT_EQ(Alarms().size(), 1u);
  EXPECT_EQ(Alarms()[0].first, 1);
  EXPECT_EQ(Alarms()[0].level, AlarmLevel::kYellow);
}

// The record view: amber and red text with a tooltip that names the bound; the backgrounds stay.
TEST_F(LimitCommandsTest, RecordViewMarksValuesBeyondTheirBounds) {
  // Three cases at once: a channel beyond its bounds, one marked when its value changes, and one
  // within its bounds that must stay unmarked.
  SetLimits("CPU temp = , , 25, 27\nchanged = free heap bytes\nnice battery = 7, 7.5, 8.5, 9\n");
  LoadPass();
  session->ChooseChannel(kCpu);
  // A reference into the window model, so the checks after a slider move see the new state without
  // fetching it again.
  const ChannelRows& rows = Window().channels;
  session->MoveRecordSlider(295);
  EXPECT_EQ(rows.valueTextColours[kCpu], kRedValueText);
  EXPECT_EQ(rows.valueTips[kCpu], "above the red high bound 27 C");
  EXPECT_EQ(rows.valueBoxColours[kCpu], kChosenValueBox);
  EXPECT_EQ(rows.valueTextColours[9], kValueText);
  EXPECT_EQ(rows.valueTips[9], "");
  EXPECT_EQ(rows.valueTextColours[5], kAmberValueText);
  EXPECT_EQ(rows.valueTips[5].rfind("changed from ", 0), 0u) << rows.valueTips[5];
  // Record 168 is beyond 25 but not 27, the amber case; record 1 below is within the bounds, so
  // colour and tip must be cleared again.
  session->MoveRecordSlider(168);
  EXPECT_EQ(rows.valueTextColours[kCpu], kAmberValueText);
  EXPECT_EQ(rows.valueTips[kCpu], "above the yellow high bound 25 C");
  session->MoveRecordSlider(1);
  EXPECT_EQ(rows.valueTextColours[kCpu], kValueText);
  EXPECT_EQ(rows.valueTips[kCpu], "");
  EXPECT_EQ(rows.valueTextColours[5], kValueText);  // the first record has none before it
}

TEST_F(LimitCommandsTest, ChartOfAChannelWithLimitsHasItsLinesAndRowLevels) {
  SetLimits("CPU temp = 0, , 25, 27\n");
  LoadPass();
  const ChartModel& chart = Window().channelChart.chart;
  EXPECT_TRUE(chart.limitLines.empty());  // channel 22 is charted after a load
  EXPECT_TRUE(chart.rowLevels.empty());
  session->ChooseChannel(kCpu);
  // Lines come in the order of the bounds, and the empty yellow low place gives none: four places,
  // three lines.
  EXPECT_EQ(chart.limitLines,
            (std::vector<ChartLimitLine>{
                {0, LimitLevel::kRed}, {25, LimitLevel::kYellow}, {27, LimitLevel::kRed}}));
  ASSERT_EQ(chart.rowLevels.size(), 300u);
  EXPECT_EQ(chart.rowLevels[0], LimitLevel::kGreen);
  // Row levels count from 0 and records from 1, so row 167 is record 168, where the first yellow
  // alarm starts.
  EXPECT_EQ(chart.rowLevels[167], LimitLevel::kYellow);
  EXPECT_EQ(chart.rowLevels[299], LimitLevel::kRed);
  // Reloading marks the chart by the new limits at once.
  SetLimits("CPU temp = , , , 20\n");
  EXPECT_EQ(chart.limitLines, (std::vector<ChartLimitLine>{{20, LimitLevel::kRed}}));
  EXPECT_EQ(chart.rowLevels[0], LimitLevel::kRed);
  session->ShowChannelAsBars(false);
  EXPECT_EQ(chart.rowLevels.size(), 300u);
}

TEST_F(LimitCommandsTest, AlarmExportIsWrittenBesideTheInputAndNeverOverIt) {
  TempDir dir;
  std::filesystem::copy_file(kExamples + "/pass.kss", dir.File("pass.kss"));
  SetLimits("CPU temp = , , 25, 27\nchanged = 2\n");
  session.LoadKiss({dir.File("pass.kss")});
  EXPECT_EQ(session->WriteAlarmExport(), FilesWritten::kAll);
  EXPECT_EQ(Window().status.statusLine, dir.File("pass_alarms.csv") + " has been written");
  const std::string csv = ReadFile(dir.File("pass_alarms.csv"));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
            "first record;last record;first time;last time;channel;name;level;worst;bound;"
            "bound value;level from record;level from time\r\n"
            "168;168;2026-03-14 10:26:34;2026-03-14 10:26:34;16;CPU temp;yellow;25.02;"
            "yellow high;25;168;2026-03-14 10:26:34\r\n");
  EXPECT_NE(csv.find("\r\n175;300;2026-03-14 10:26:48;2026-03-14 10:30:58;16;CPU temp;red;27.56;"
                     "red high;27;271;2026-03-14 10:30:00\r\n"),
            std::string::npos);

  // An input named like the export stays as it is.
  const std::string input = ReadFile(dir.File("pass.kss"));
  std::filesystem::rename(dir.File("pass.kss"), dir.File("pass_alarms.csv"));
  session.LoadKiss({dir.File("pass_alarms.csv")});
  EXPECT_EQ(session->WriteAlarmExport(), FilesWritten::kAll);
  EXPECT_EQ(ReadFile(dir.File("pass_alarms.csv")), input);
}

TEST_F(LimitCommandsTest, AlarmExportWithoutAnInputFileSaysSo) {
  EXPECT_EQ(session->WriteAlarmExport(), FilesWritten::kNothing);
  EXPECT_EQ(Window().status.statusLine, "no input file");
}

// Live records update the alarms; they come out as a load of the day's capture gives them.
TEST_F(LimitCommandsTest, AlarmsFollowTheLiveLink) {
  SetLimits("last sequence no. = , , 3, \nchanged = magnetometer x\n");
  Bytes stream;
  // Channel 6 runs from 1 to 6 and passes 3 at record 4, one lasting alarm. Channel 22 takes 0,
  // 100, 100, 200, 200, 300 by the integer division, so it changes at records 2, 4 and 6.
  for (int n = 1; n <= 6; ++n) {
    stream = Concat({stream, KissRecording()
                                 .Frame(BytesOf("2026-03-14 10:2" + std::to_string(n)), 9)
                                 .Frame(TelemetryFrame().Raw(6, n).Raw(22, 100 * (n / 2)).Ax25())
                                 .Data()});
  }
  ScriptedServer server({[&stream](const ServerConnection& connection) {
    // Pieces of 40 bytes split the frames at places unrelated to their ends, so the link has to
    // join them again.
    for (std::size_t at = 0; at < stream.size(); at += 40)
      connection.Send(
          Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + 40)));
  }});
  ASSERT_EQ(session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port())),
            FilesWritten::kAll);
  // Twelve frames are sent, but the six timestamp frames are not counted.
  EXPECT_TRUE(session->WaitForLinkFrames(6, 20s));
  session->DisconnectLink();
  const auto live = StateJson(*session, {})["Alarms"];
  EXPECT_EQ(live.size(), 4u);  // records 4 to 6, and changes at 2, 4 and 6: 1 + 3

  // The replay shares the home folder, so StartUp reads the same limits.ini before the capture is
  // loaded.
  Session replay(session.seams, ProgramPaths{session.home.Path()}, '.');
  replay.StartUp();
  replay.LoadKissFiles({InspectState(session).inputs.currentInputFile});
  EXPECT_EQ(live, StateJson(replay, {})["Alarms"]);
}

}  // namespace
}  // namespace morvik::testing
