// Forwarding in a session and through morvik-batch, against a SiDS server on the loopback: what is
// forwarded (the satellite's frames only, with the times their recording or the link gives),
// the queue that outlives a program and a server that is down, and what the window is told.
#include "app/forward_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_builder.h"
#include "support/http_test_server.h"
#include "support/process.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

// No proxy of the environment may lead a request of these tests away from the loopback.
const std::vector<std::string> kNoProxy{"no_proxy=*", "NO_PROXY=*"};

std::map<std::string, std::string> FieldsOf(const std::string& form) {
  std::map<std::string, std::string> fields;
  std::size_t at = 0;
  while (at <= form.size()) {
    const std::size_t end = std::min(form.find('&', at), form.size());
    const std::string pair = form.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos) fields[pair.substr(0, equals)] = pair.substr(equals + 1);
    at = end + 1;
  }
  return fields;
}

nlohmann::json ForwardingOf(const ProcessResult& run) {
  return nlohmann::json::parse(run.out)["Forwarding"];
}

class ForwardBatchTest : public ::testing::Test {
 protected:
  std::vector<std::string> Line(std::vector<std::string> actions) {
    std::vector<std::string> line{"--home", home.Path()};
    line.insert(line.end(), actions.begin(), actions.end());
    return line;
  }
  TempDir home;
  const std::string pass = ExamplesDir() + "/pass.kss";
};

// Every timed frame of the satellite in the sample pass is sent once, in order, with the fields
// of the convention; the frames of the other station on the channel never.
TEST_F(ForwardBatchTest, TheSamplePassIsForwardedOnceInOrder) {
  HttpTestServer server({Reply(201)});
  const ProcessResult run =
      RunBatch(Line({"station", "QX0TST",         "49.73145", "-8.95564", ";",
                     "norad",   "99999",          ";",        "forward",  server.Url(),
                     ";",       "open-kiss",      pass,       ";",        "forward-loaded",
                     ";",       "wait-forwarded", "60",       ";",        "state"}),
               kNoProxy);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<HttpRequest> requests = server.Requests();
  // 300 telemetry frames, 13 beacons and 42 fragments; the two of DL1ABC are not sent.
  ASSERT_EQ(requests.size(), 355u);
  std::string previous;
  for (const HttpRequest& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Query(), request.body);
    const auto fields = FieldsOf(request.body);
    EXPECT_EQ(fields.at("noradID"), "99999");
    EXPECT_EQ(fields.at("source"), "QX0TST");
    EXPECT_EQ(fields.at("latitude"), "49.73145N");
    EXPECT_EQ(fields.at("longitude"), "8.95564W");
    EXPECT_EQ(fields.at("locator"), "longLat");
    EXPECT_EQ(fields.at("frame").substr(0, 32), "86A24040404060A2B072B4B400E103F0");
    EXPECT_GE(fields.at("timestamp"), previous);
    previous = fields.at("timestamp");
  }
  // The capture's stamps carry milliseconds, and so do the frames sent.
  EXPECT_EQ(FieldsOf(requests[1].body).at("timestamp"), "2026-03-14T10%3A21%3A02.137Z");
  const nlohmann::json forwarding = ForwardingOf(run);
  EXPECT_EQ(forwarding["Url"], server.Url());
  EXPECT_EQ(forwarding["Station"], "QX0TST");
  EXPECT_EQ(forwarding["Sent"], 355);
  EXPECT_EQ(forwarding["Queued"], 0);
  EXPECT_EQ(forwarding["Dropped"], 0);
}

// With the server down the frames stay queued and the wait fails; a later program with the same
// program folder sends them once the server is up, and sends each once.
TEST_F(ForwardBatchTest, FramesQueuedWhileTheServerIsDownAreSentByALaterProgram) {
  std::uint16_t port = 0;
  std::string url;
  {
    HttpTestServer probe({Reply(201)});
    port = probe.Port();
    url = probe.Url();
  }
  const ProcessResult down =
      RunBatch(Line({"station", "QX0TST",         "49.73145", "-8.95564", ";",
                     "norad",   "99999",          ";",        "forward",  url,
                     ";",       "open-kiss",      pass,       ";",        "forward-loaded",
                     ";",       "wait-forwarded", "2",        ";",        "state"}),
               kNoProxy);
  EXPECT_EQ(down.exitCode, 1);
  EXPECT_NE(down.err.find("Forward: 355 frames are still queued after 2 s"), std::string::npos)
      << down.err;
  EXPECT_EQ(ForwardingOf(down)["Queued"], 355);

  HttpTestServer server({Reply(201)}, port);
  const ProcessResult up = RunBatch(Line({"wait-forwarded", "60", ";", "state"}), kNoProxy);
  ASSERT_EQ(up.exitCode, 0) << up.err;
  EXPECT_EQ(server.RequestCount(), 355u);
  EXPECT_EQ(ForwardingOf(up)["Sent"], 355);
  EXPECT_EQ(ForwardingOf(up)["Queued"], 0);
}

// Without a complete station nothing is forwarded, and the program says what is missing.
TEST_F(ForwardBatchTest, NothingIsForwardedWithoutTheStationAndTheNumber) {
  const ProcessResult run =
      RunBatch(Line({"forward", "http://127.0.0.1:9/api/telemetry/", ";", "station", "QX0TST",
                     "49.7", "-8.9", ";", "open-kiss", pass, ";", "forward-loaded", ";", "state"}),
               kNoProxy);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Forward: Nothing is forwarded: the station needs the satellite's NORAD "
                         "number (File, \"Station...\")"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ForwardingOf(run)["Sent"], 0);
}

// A bad value is a usage error before any action runs, so nothing is kept of it.
TEST_F(ForwardBatchTest, ABadStationIsAUsageError) {
  for (const std::vector<std::string>& action :
       {std::vector<std::string>{"station", "QX0TST", "91", "0"},
        std::vector<std::string>{"station", "Q", "45", "0"}, std::vector<std::string>{"norad", "0"},
        std::vector<std::string>{"forward", "file:///etc/passwd"}}) {
    const ProcessResult run = RunBatch(Line(action), kNoProxy);
    EXPECT_EQ(run.exitCode, 2) << action[0];
  }
  EXPECT_FALSE(std::filesystem::exists(home.File("conf.ini")));
}

class ForwardSessionTest : public ::testing::Test {
 protected:
  ForwardSessionTest() {
    setenv("no_proxy", "*", 1);
    setenv("NO_PROXY", "*", 1);
  }
  void Station(const std::string& url) {
    session->SetStation({"QX0TST", 49.73145, -8.95564, std::nullopt, 99999, url});
  }
  TestSession session;
};

// Live frames of the satellite are forwarded as they arrive, with the milliseconds the TNC's stamp
// gives; a frame of another station heard on the channel is not.
TEST_F(ForwardSessionTest, LiveFramesOfTheSatelliteAreForwardedAsTheyArrive) {
  HttpTestServer sids({Reply(201)});
  Station(sids.Url());
  ScriptedServer tnc({[](const ServerConnection& connection) {
    connection.Send(Concat({KissRecording()
                                .Timestamp("2026-12-14 19:48:40.123")
                                .Frame(TelemetryFrame().Raw(6, 1).Ax25())
                                .Frame(Concat({Ax25Header("CQ", "DL1ABC"), Bytes(20, 0x55)}))
                                .Frame(BeaconFrame("Mhello\r"))
                                .Data()}));
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port()));
  ASSERT_TRUE(session->WaitForLinkFrames(3, 20s));
  ASSERT_TRUE(sids.WaitForRequests(2, 20s));
  session->DisconnectLink();
  const std::vector<HttpRequest> requests = sids.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(FieldsOf(requests[0].body).at("timestamp"), "2026-12-14T19%3A48%3A40.123Z");
  EXPECT_EQ(FieldsOf(requests[0].body).at("frame"), HexText(TelemetryFrame().Raw(6, 1).Ax25()));
  EXPECT_EQ(FieldsOf(requests[1].body).at("frame"), HexText(BeaconFrame("Mhello\r")));
  ASSERT_TRUE(session->WaitUntilForwarded(20s));
  EXPECT_EQ(session->Window().forwarding.line, "forwarded 2 to 127.0.0.1, 0 queued");
}

// A KISS capture without stamps gives no reception time: its frames are counted as dropped.
TEST_F(ForwardSessionTest, LoadedFramesWithoutATimeAreDroppedAndCounted) {
  HttpTestServer sids({Reply(201)});
  Station(sids.Url());
  TempDir inputs;
  KissRecording()
      .Frame(TelemetryFrame().Raw(6, 1).Ax25())
      .Timestamp("2026-03-14 10:21:00")
      .Frame(TelemetryFrame().Raw(6, 2).Ax25())
      .WriteTo(inputs.File("untimed.kss"));
  session.LoadKiss({inputs.File("untimed.kss")});
  ASSERT_TRUE(session->ForwardLoadedFrames());
  ASSERT_TRUE(session->WaitUntilForwarded(20s));
  EXPECT_EQ(sids.RequestCount(), 1u);
  const ForwardingView& forwarding = session->Window().forwarding;
  EXPECT_EQ(forwarding.sent, 1);
  EXPECT_EQ(forwarding.dropped, 1);
  EXPECT_EQ(forwarding.line, "forwarded 1 to 127.0.0.1, 0 queued, 1 dropped");
  EXPECT_NE(ReadFile(session.home.File("forward/dropped.txt")).find("| no reception time"),
            std::string::npos);
}

// What the window says while the server asks to wait, and while a second program on the folder
// holds the queue.
TEST_F(ForwardSessionTest, TheLineSaysWhenForwardingWaitsOrCannotRun) {
  HttpTestServer busy({Reply(503)});
  Station(busy.Url());
  session.LoadKiss({ExamplesDir() + "/pass.kss"});
  ASSERT_TRUE(session->ForwardLoadedFrames());
  ASSERT_TRUE(busy.WaitForRequests(1, 20s));
  std::string line;
  for (int i = 0; i < 200 && line.find("paused") == std::string::npos; ++i) {
    std::this_thread::sleep_for(10ms);
    session->ShowForwarding();
    line = session->Window().forwarding.line;
  }
  EXPECT_EQ(line.rfind("forwarding paused: 503 Service Unavailable, retry in ", 0), 0u) << line;
  EXPECT_NE(line.find(" s, 355 queued"), std::string::npos) << line;

  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Session second(Seams{messages, events, dialogs}, ProgramPaths{session.home.Path()}, '.');
  second.StartUp();
  EXPECT_EQ(second.Window().forwarding.line, "not forwarding: the queue " +
                                                 session.home.File("forward/queue.lock") +
                                                 " is used by another program");
}

}  // namespace
}  // namespace morvik::testing
