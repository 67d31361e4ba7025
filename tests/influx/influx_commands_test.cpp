// The InfluxDB commands of the session and of morvik-batch against a real influxd: "Push to
// InfluxDB..." (push-influx) and its done-when, a refusal and a server that stays away, and
// "Push live frames" (push-influx-live) with the live link from a TNC on the loopback: nothing
// lost while influxd is down, nor when the program ends with points queued; the window state's
// Influx; a second program on the folder.
#include "app/influx_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "batch/batch_state.h"
#include "decoding/channel_table.h"
#include "export/record_time.h"
#include "influx/influxd_server.h"
#include "influx/sample_pass.h"
#include "support/frame_builder.h"
#include "support/process.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
// No proxy of the environment may lead a request of these tests away from the loopback.
const std::vector<std::string> kNoProxy{"no_proxy=*", "NO_PROXY=*"};

int ChannelOf(std::string_view fieldKey) {
  for (int c = 0; c < kRecordValueCount; ++c) {
    if (FieldKey(kChannelTable[c].name) == fieldKey) return c;
  }
  return -1;
}

std::int64_t TelemetryCount(InfluxdServer& server) {
  const InfluxdServer::Rows rows =
      Selected(server, "SELECT COUNT(\"uptime\") FROM \"telemetry\"", "morvik");
  return rows.values.empty() ? 0 : rows.values[0][1].get<std::int64_t>();
}

// Every point of telemetry is a record of records, with its time and every field, double for
// double, and there is one for each of them.
void ExpectTelemetryIsTheRecords(InfluxdServer& server, const RecordStore& records,
                                 const std::string& station = "local") {
  const InfluxdServer::Rows rows = Selected(server, "SELECT * FROM \"telemetry\"");
  ASSERT_EQ(static_cast<std::int64_t>(rows.values.size()), records.RecordCount());
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    const nlohmann::json& row = rows.values[static_cast<std::size_t>(r - 1)];
    ASSERT_EQ(row[rows.Column("time")].get<std::int64_t>(), RecordTimeMillis(records.Timestamp(r)));
    ASSERT_EQ(row[rows.Column("station")], station);
    const TelemetryRecord record = records.Record(r);
    for (int c = 0; c < kRecordValueCount; ++c) {
      ASSERT_EQ(row[rows.Column(FieldKey(kChannelTable[c].name))].get<double>(), record.values[c])
          << "record " << r << " channel " << c;
    }
  }
}

Bytes FileBytes(const std::string& path) {
  const std::string text = ReadFile(path);
  return Bytes(text.begin(), text.end());
}

template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// ---- morvik-batch ----------------------------------------------------------------------------

class InfluxBatchTest : public ::testing::Test {
 protected:
  std::vector<std::string> Line(std::vector<std::string> actions) const {
    std::vector<std::string> line{"--home", home.Path()};
    line.insert(line.end(), actions.begin(), actions.end());
    return line;
  }
  InfluxdServer server;
  TempDir home;
  const std::string pass = ExamplesDir() + "/pass.kss";
};

// The done-when: 300 points of telemetry whose nice_battery values equal the record
// view's, and conf.ini remembers the server for the dialog and the live push.
TEST_F(InfluxBatchTest, TheSamplePassGivesThreeHundredPointsOfItsValues) {
  MORVIK_NEED_INFLUXD(server);
  const ProcessResult run =
      RunBatch(Line({"open-kiss", pass, ";", "push-influx", server.Url(), "morvik", ";", "state"}),
               kNoProxy);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json state = nlohmann::json::parse(run.out);
  const InfluxdServer::Rows rows = Selected(server, "SELECT \"nice_battery\" FROM \"telemetry\"");
  ASSERT_EQ(rows.values.size(), 300u);
  ASSERT_EQ(state["RecordCount"], 300);
  const int battery = ChannelOf("nice_battery");
  for (std::size_t r = 0; r < 300; ++r) {
    EXPECT_EQ(rows.values[r][1].get<double>(), state["Records"][r]["Values"][battery].get<double>())
        << "record " << r + 1;
  }
  EXPECT_EQ(state["StatusLine"],
            "313 points pushed to " + server.Url() +
                ", database morvik (created): 300 records and 13 beacon lines");
  EXPECT_EQ(state["Influx"]["Url"], server.Url());
  EXPECT_EQ(state["Influx"]["Database"], "morvik");
  EXPECT_EQ(state["Influx"]["Live"], false);
  EXPECT_EQ(state["Messages"].size(), 0u);
  EXPECT_NE(ReadFile(home.File("conf.ini")).find("INFLUX=" + server.Url() + " morvik"),
            std::string::npos);

  // Again: the same points, nothing added.
  const ProcessResult again =
      RunBatch(Line({"open-kiss", pass, ";", "push-influx", server.Url(), "morvik"}), kNoProxy);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(TelemetryCount(server), 300);
}

// A server that refuses the points (here a partial write: nice_battery is a text field in this
// database) stops the push with its message in an error box and exit status 1.
TEST_F(InfluxBatchTest, ARefusalIsAnErrorBoxWithTheServersMessageAndStatusOne) {
  MORVIK_NEED_INFLUXD(server);
  CurlPoster http;
  ASSERT_EQ(http.Post(server.Url() + "/query", "application/x-www-form-urlencoded",
                      "q=CREATE%20DATABASE%20morvik")
                .status,
            200);
  ASSERT_EQ(http.Post(server.Url() + "/write?db=morvik&precision=ms", "text/plain",
                      "telemetry,satellite=Morvik-1,station=local nice_battery=\"full\" "
                      "1773483660000\n")
                .status,
            204);
  const ProcessResult run =
      RunBatch(Line({"open-kiss", pass, ";", "push-influx", server.Url(), "morvik", ";", "state"}),
               kNoProxy);
  EXPECT_EQ(run.exitCode, 1);
  const std::string expected = "InfluxDB: The points could not be pushed: " + server.Url() +
                               " refused the points: partial write: field type conflict";
  EXPECT_TRUE(run.err.starts_with(expected)) << run.err;
  const nlohmann::json state = nlohmann::json::parse(run.out);
  ASSERT_EQ(state["Messages"].size(), 1u);
  EXPECT_EQ(state["Messages"][0]["Title"], "InfluxDB");
  EXPECT_EQ(state["Messages"][0]["Icon"], "error");
  EXPECT_EQ(state["StatusLine"], "push to InfluxDB stopped after 0 points");
}

// What the command line does not take as a server and a database is a usage error: nothing runs.
TEST_F(InfluxBatchTest, AUrlThatIsNoServersIsAUsageError) {
  const ProcessResult run =
      RunBatch(Line({"open-kiss", pass, ";", "push-influx", "localhost:8086", "morvik"}));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("push-influx takes a URL and a DATABASE: \"localhost:8086\" is not the "
                         "URL of an InfluxDB server"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(home.File("conf.ini")));
}

// ---- the session ------------------------------------------------------------------------------

constexpr PushTimings kQuickPush{20ms, 300ms};
constexpr LivePushTimings kQuickLive{20ms, 200ms};

class InfluxSessionTest : public ::testing::Test {
 protected:
  InfluxSessionTest() { Quick(); }
  // Waits shortened, as every start of the session needs them.
  void Quick() {
    AdjustState(*session).influx.pushTimings = kQuickPush;
    AdjustState(*session).influx.liveTimings = kQuickLive;
  }
  // The program run again on the same folder: its conf.ini, its queue.
  void Restart() {
    session.session.reset();
    session.session =
        std::make_unique<Session>(session.seams, ProgramPaths{session.home.Path()}, '.');
    Quick();
    session->StartUp();
  }
  // "Push live frames" ticked for the server, as conf.ini keeps them.
  void LiveTo(const std::string& url) {
    WriteFile(session.home.File("conf.ini"), "INFLUX=" + url + " morvik\nINFLUX_LIVE=YES\n");
    Restart();
  }
  LiveInfluxPush& Live() {
    LiveInfluxPush* live = session.State().influx.live.get();
    EXPECT_NE(live, nullptr) << session->Window().influx.line;
    return *live;
  }
  void ConnectTo(const ScriptedServer& tnc) {
    session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port()));
  }
  const RecordStore& Records() const { return session.State().decoder.Records(); }
  std::vector<RecordedMessage>& Messages() { return session.messages.shown; }

  InfluxdServer server;
  TestSession session;
  const std::string passFile = ExamplesDir() + "/pass.kss";
};

TEST_F(InfluxSessionTest, APushLetsTheWindowRunAndMovesTheProgressBar) {
  MORVIK_NEED_INFLUXD(server);
  session.LoadKiss({passFile});
  const long long pumpsBefore = session.events.calls;
  EXPECT_EQ(session->PushToInflux(server.Url(), "morvik"), FilesWritten::kAll);
  EXPECT_GT(session.events.calls, pumpsBefore);
  const LoadProgress& progress = session->Window().status.loadProgress;
  EXPECT_FALSE(progress.visible);
  EXPECT_EQ(progress.maximum, 313);
  EXPECT_EQ(progress.value, 313);
  EXPECT_FALSE(session->Window().status.busyPointer);
  EXPECT_TRUE(Messages().empty());
  ExpectTelemetryIsTheRecords(server, Records());
}

// The station tag is the settings' callsign once one is set.
TEST_F(InfluxSessionTest, ThePointsCarryTheStationsCallsign) {
  MORVIK_NEED_INFLUXD(server);
  session->SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
  session.LoadKiss({passFile});
  session->PushToInflux(server.Url(), "morvik");
  ExpectTelemetryIsTheRecords(server, Records(), "QX0TST");
}

TEST_F(InfluxSessionTest, AServerThatStaysAwayIsAnErrorBoxThatNamesIt) {
  MORVIK_NEED_INFLUXD(server);
  server.Stop();
  session.LoadKiss({passFile});
  session->PushToInflux(server.Url(), "morvik");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "InfluxDB");
  EXPECT_EQ(Messages()[0].icon, MessageIcon::kError);
  EXPECT_TRUE(
      Messages()[0].text.starts_with("The points could not be pushed: " + server.Url() + ": "))
      << Messages()[0].text;
  EXPECT_TRUE(Messages()[0].text.ends_with(" (tried again for 300 ms)")) << Messages()[0].text;
}

TEST_F(InfluxSessionTest, NothingLoadedIsNothingPushed) {
  MORVIK_NEED_INFLUXD(server);
  session->PushToInflux(server.Url(), "morvik");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Nothing is pushed: no records or beacon lines are loaded");
  // The dialog's values are kept all the same.
  EXPECT_EQ(session->Window().influx.offeredUrl, server.Url());
}

// The sample pass from a TNC on the loopback in two parts, influxd stopped between them: every
// record and beacon line arrives in InfluxDB once it is back, nothing lost, nothing twice.
TEST_F(InfluxSessionTest, LiveFramesArePushedAsTheyArriveAndNoneIsLostWhileTheServerIsDown) {
  MORVIK_NEED_INFLUXD(server);
  const std::string bytes = ReadFile(passFile);
  // Between two frames about the middle of the pass.
  const std::size_t half = bytes.find('\xC0', bytes.find("\xC0\xC0", bytes.size() / 2) + 1);
  ASSERT_NE(half, std::string::npos);
  std::atomic<bool> secondHalf = false;
  ScriptedServer tnc({[&](const ServerConnection& connection) {
    connection.Send(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(half)));
    while (!secondHalf) std::this_thread::sleep_for(10ms);
    connection.Send(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(half), bytes.end()));
  }});
  LiveTo(server.Url());
  EXPECT_EQ(session->Window().status.statusLine,
            "pushing live to 127.0.0.1, 0 points sent, 0 queued");
  ConnectTo(tnc);
  ASSERT_TRUE(Eventually([&] {
    session->TakeLinkFrames();
    return Records().RecordCount() > 0 && Live().WaitUntilSent(0ms) &&
           TelemetryCount(server) == Records().RecordCount();
  }));
  const std::int64_t firstPart = Records().RecordCount();
  EXPECT_GT(firstPart, 0);
  EXPECT_LT(firstPart, kSamplePassRecords);

  server.Stop();
  secondHalf = true;
  // The StatusLine says when the push pauses, until the next thing to say.
  const std::string paused = "InfluxDB push paused: " + server.Url() + ": ";
  bool saidPaused = false;
  ASSERT_TRUE(Eventually([&] {
    session->TakeLinkFrames();
    saidPaused = saidPaused || session->Window().status.statusLine.starts_with(paused);
    return Records().RecordCount() == kSamplePassRecords && Live().Status().retrying;
  }));
  session->ShowInfluxPush();
  saidPaused = saidPaused || session->Window().status.statusLine.starts_with(paused);
  EXPECT_TRUE(saidPaused);
  const InfluxView& down = session->Window().influx;
  EXPECT_TRUE(down.paused);
  EXPECT_GT(down.queued, 0);
  EXPECT_TRUE(down.line.starts_with(paused)) << down.line;

  ASSERT_TRUE(server.Start()) << server.Problem();
  ASSERT_TRUE(Live().WaitUntilSent(kPatience)) << Live().Status().lastError;
  session->DisconnectLink();
  ExpectTelemetryIsTheRecords(server, Records());
  const InfluxdServer::Rows beacons = Selected(server, "SELECT COUNT(\"text\") FROM \"beacon\"");
  ASSERT_FALSE(beacons.values.empty());
  EXPECT_EQ(beacons.values[0][1], 13);
  session->ShowInfluxPush();
  const InfluxView& up = session->Window().influx;
  EXPECT_EQ(up.sent, kSamplePassRecords + 13);
  EXPECT_EQ(up.queued, 0);
  EXPECT_EQ(up.dropped, 0);
  EXPECT_EQ(up.line, "pushing live to 127.0.0.1, 313 points sent, 0 queued");
}

// Points queued while influxd is down are on the disk: the program run again pushes them once
// the server is back, without a link.
TEST_F(InfluxSessionTest, PointsQueuedWhenTheProgramEndsArePushedByTheNextRun) {
  MORVIK_NEED_INFLUXD(server);
  server.Stop();
  ScriptedServer tnc(
      {[&](const ServerConnection& connection) { connection.Send(FileBytes(passFile)); }});
  LiveTo(server.Url());
  ConnectTo(tnc);
  ASSERT_TRUE(Eventually([&] {
    session->TakeLinkFrames();
    return Records().RecordCount() == kSamplePassRecords;
  }));
  session->ShowInfluxPush();
  EXPECT_EQ(session->Window().influx.queued, kSamplePassRecords + 13);

  Restart();
  session->ShowInfluxPush();
  EXPECT_EQ(session->Window().influx.queued, kSamplePassRecords + 13);
  ASSERT_TRUE(server.Start()) << server.Problem();
  ASSERT_TRUE(Live().WaitUntilSent(kPatience)) << Live().Status().lastError;
  EXPECT_EQ(Live().Status().restored, kSamplePassRecords + 13);
  EXPECT_EQ(Live().Status().sent, kSamplePassRecords + 13);
  EXPECT_EQ(TelemetryCount(server), kSamplePassRecords);
  EXPECT_EQ(fs::file_size(session.home.File("influx/points.journal")), 0u);
}

// The window state's Influx: the server of INFLUX, the tick, and the live push's counts.
TEST_F(InfluxSessionTest, TheStateTellsTheServerTheTickAndTheCounts) {
  MORVIK_NEED_INFLUXD(server);
  ScriptedServer tnc(
      {[&](const ServerConnection& connection) { connection.Send(FileBytes(passFile)); }});
  session->PushToInflux(server.Url(), "morvik");
  Messages().clear();
  EXPECT_EQ(session->PushLiveFrames(true), FilesWritten::kAll);
  ConnectTo(tnc);
  ASSERT_TRUE(Eventually([&] {
    session->TakeLinkFrames();
    return Records().RecordCount() == kSamplePassRecords;
  }));
  ASSERT_TRUE(Live().WaitUntilSent(kPatience));
  session->ShowInfluxPush();
  const nlohmann::json influx = nlohmann::json::parse(StateText(*session))["Influx"];
  EXPECT_EQ(influx, (nlohmann::json{{"Url", server.Url()},
                                    {"Database", "morvik"},
                                    {"Live", true},
                                    {"Queued", 0},
                                    {"Sent", kSamplePassRecords + 13},
                                    {"Dropped", 0},
                                    {"LastError", ""}}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_NE(ReadFile(session.home.File("conf.ini")).find("INFLUX_LIVE=YES"), std::string::npos);

  EXPECT_EQ(session->PushLiveFrames(false), FilesWritten::kAll);
  EXPECT_EQ(session.State().influx.live, nullptr);
  EXPECT_EQ(session->Window().influx.line, "");
  EXPECT_EQ(session->Window().status.statusLine,
            "the live frames are no longer pushed to InfluxDB");
}

// A second program on the same folder leaves the queue to the first and says so; without a
// server set nothing is pushed either, and the line says why.
TEST_F(InfluxSessionTest, ASecondProgramOnTheFolderPushesNothingLiveAndSaysSo) {
  LiveTo("http://127.0.0.1:" + std::to_string(UnusedPort()));
  ASSERT_NE(session.State().influx.live, nullptr);
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  const Seams seams{messages, events, dialogs};
  Session second(seams, ProgramPaths{session.home.Path()}, '.');
  second.StartUp();
  const std::string expected = "not pushing live to InfluxDB: the queue " +
                               session.home.File("influx/points.lock") +
                               " is used by another program";
  EXPECT_EQ(second.Window().influx.line, expected);
  EXPECT_EQ(second.Window().status.statusLine, expected);
  EXPECT_FALSE(second.Window().influx.active);

  WriteFile(session.home.File("conf.ini"), "INFLUX_LIVE=YES\n");
  Restart();
  EXPECT_EQ(session->Window().influx.line,
            "not pushing live to InfluxDB: no InfluxDB server is set (TLM File, \"Push to "
            "InfluxDB...\")");
  EXPECT_EQ(session->Window().influx.offeredUrl, "http://localhost:8086");
  EXPECT_EQ(session->Window().influx.offeredDatabase, "morvik");
}

}  // namespace
}  // namespace morvik::testing
