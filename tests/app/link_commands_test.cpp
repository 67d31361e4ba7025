// The live link in a session: what it shows, what it keeps, and how it starts from the day's
// capture file.
#include "app/link_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_state.h"
#include "decoding/timestamp_frame.h"
#include "link/capture_file.h"
#include "link/link_deframer.h"
#include "support/frame_builder.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

Bytes Kiss(std::uint8_t command, const Bytes& payload) {
  return KissRecording().Frame(payload, command).Data();
}

// A pass as a TNC serves it: telemetry, a beacon, a downloaded file, frames of another station,
// text and binary stamps before some frames and none before others.
Bytes PassStream() {
  Bytes stream = BytesOf("cmd:");
  const Bytes binaryStamp{0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x13, 0xDA};
  for (int n = 1; n <= 6; ++n) {
    if (n % 3 == 1)
      stream = Concat({stream, Kiss(9, BytesOf("2026-03-14 10:2" + std::to_string(n)))});
    if (n % 3 == 2) stream = Concat({stream, Kiss(9, binaryStamp)});
    stream = Concat({stream, Kiss(0, TelemetryFrame().Raw(6, n).Raw(22, 100 * n).Ax25())});
  }
  stream = Concat({stream, Kiss(0, BeaconFrame("Mlive beacon\r")),
                   Kiss(0, Concat({Ax25Header("CQ", "DL1ABC"), Bytes(30, 0x55)}))});
  for (const Bytes& frame : DownloadFrames(0x0A1F, "live.txt", BytesOf(std::string(500, 'L'))))
    stream = Concat({stream, Kiss(0, frame)});
  return stream;
}

// Frames of the pass above, timestamp frames not counted.
constexpr std::int64_t kPassFrames = 6 + 2 + 4;

// The state of a session without what only the live session has: its link, and the record view
// that follows the newest record where a load shows the first.
nlohmann::ordered_json WithoutLiveView(nlohmann::ordered_json state) {
  for (const char* key : {"Link", "Messages", "ValueBoxes", "RecordTimeLabel", "RecordCounter",
                          "RecordSlider", "LoadProgress", "StatusLine"}) {
    state.erase(key);
  }
  return state;
}

class LinkCommandsTest : public ::testing::Test {
 protected:
  const SessionState& State() const { return InspectState(session); }
  void WaitFor(std::int64_t frames) { EXPECT_TRUE(session->WaitForLinkFrames(frames, 20s)); }
  // Takes the link's frames as the window does, ten times a second, until shown() or 20 s.
  template <typename Shown>
  void TakeFramesUntil(Shown shown) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!shown() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
      session->TakeLinkFrames();
    }
    EXPECT_TRUE(shown());
  }
  std::string TodaysCapture() const {
    return session.home.File(CaptureFileName(SystemUtcSeconds()));
  }

  TestSession session;
};

TEST_F(LinkCommandsTest, LiveSessionShowsWhatItsCaptureFileGives) {
  ScriptedServer server(
      {[](const ServerConnection& connection) { connection.Send(PassStream()); }});
  ASSERT_EQ(session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port())),
            FilesWritten::kAll);
  WaitFor(kPassFrames);
  session->DisconnectLink();

  const WindowModel& window = session->Window();
  EXPECT_EQ(window.link.framesTaken, kPassFrames);
  EXPECT_EQ(window.link.phase, LinkPhase::kDisconnected);
  EXPECT_EQ(window.link.captureFile, TodaysCapture());
  EXPECT_EQ(State().inputs.currentInputFile, TodaysCapture());
  ASSERT_EQ(State().decoder.Records().RecordCount(), 6);
  EXPECT_EQ(State().decoder.Records().Timestamp(1), "2026-03-14 10:21");
  EXPECT_EQ(State().decoder.Records().Timestamp(2), "2026-03-14 10:21:00");
  EXPECT_EQ(State().decoder.Records().Timestamp(3).size(), 19u);  // the time of its arrival
  EXPECT_EQ(State().fragments.Catalogue().Entries().size(), 1u);
  EXPECT_NE(ReadFile(session.home.File("files.txt")).find("0A1F"), std::string::npos);

  Session replay(session.seams, ProgramPaths{session.home.Path()}, '.');
  replay.StartUp();
  replay.LoadKissFiles({TodaysCapture()});
  EXPECT_EQ(WithoutLiveView(StateJson(replay, {})), WithoutLiveView(StateJson(*session, {})));
}

TEST_F(LinkCommandsTest, ConnectingReadsTheDaysCaptureFirstAndAppendsToIt) {
  {
    CaptureFile earlier = std::get<CaptureFile>(CaptureFile::Open(TodaysCapture()));
    ASSERT_FALSE(earlier.Append(TimestampText("2026-03-14 09:00:00"),
                                Concat({{0x00}, TelemetryFrame().Raw(6, 41).Ax25()})));
  }
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(Kiss(0, TelemetryFrame().Raw(6, 42).Ax25()));
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().inputs.inputFileList, std::vector<std::string>{TodaysCapture()});
  WaitFor(1);
  session->DisconnectLink();
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 41);
  EXPECT_EQ(State().decoder.Records().Record(2).values[6], 42);

  TestSession reopened;
  reopened.LoadKiss({TodaysCapture()});
  EXPECT_EQ(reopened.State().decoder.Records().RecordCount(), 2);
}

// The preview of a file chosen from the day's capture grows as its fragments arrive live.
TEST_F(LinkCommandsTest, PreviewFollowsFragmentsArrivingLive) {
  const Bytes content = BytesOf(std::string(500, 'L'));
  const std::vector<Bytes> frames = DownloadFrames(0x0A1F, "live.txt", content);
  {
    CaptureFile earlier = std::get<CaptureFile>(CaptureFile::Open(TodaysCapture()));
    for (std::size_t i = 0; i < 2; ++i)  // the header and fragment 0
      ASSERT_FALSE(
          earlier.Append(TimestampText("2026-03-14 09:00:00"), Concat({{0x00}, frames[i]})));
  }
  ScriptedServer server({[&frames](const ServerConnection& connection) {
    connection.Send(Concat({Kiss(0, frames[2]), Kiss(0, frames[3])}));
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  session->SelectCatalogueEntry(FileId{0x0A1F});
  const PreviewView& preview = session->Window().downloads.preview;
  const auto chosen = preview.revision;
  EXPECT_EQ(preview.bytesPresent, 192);

  WaitFor(2);
  session->DisconnectLink();
  EXPECT_EQ(preview.fileId, "0A1F");
  EXPECT_EQ(preview.format, "utf-8");
  EXPECT_TRUE(preview.complete);
  EXPECT_NE(preview.revision, chosen);
  // Complete now: its digest is checked.
  EXPECT_EQ(session->Window().downloads.digestLabel, "MD5 OK");
}

// Another file announced live under the chosen file's ID: the StatusLine, the preview and
// files.txt say so.
TEST_F(LinkCommandsTest, AnotherFileAnnouncedLiveUnderAKnownIdIsSaid) {
  const std::vector<Bytes> frames =
      DownloadFrames(0x0A1F, "live.txt", BytesOf(std::string(500, 'L')));
  {
    CaptureFile earlier = std::get<CaptureFile>(CaptureFile::Open(TodaysCapture()));
    for (std::size_t i = 0; i < 2; ++i)
      ASSERT_FALSE(
          earlier.Append(TimestampText("2026-03-14 09:00:00"), Concat({{0x00}, frames[i]})));
  }
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(Kiss(0, HeaderFragment(0x0A1F, 192, 300, {}, "img/other.bin")));
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  session->SelectCatalogueEntry(FileId{0x0A1F});
  EXPECT_EQ(session->Window().downloads.preview.mixedFiles, "");

  WaitFor(1);
  session->DisconnectLink();
  const std::string announced = "announced twice: 500 live.txt / 300 other.bin";
  EXPECT_EQ(session->Window().status.statusLine,
            "0A1F: fragments of two files may be mixed (" + announced + ")");
  EXPECT_EQ(session->Window().downloads.preview.mixedFiles,
            "fragments of two files may be mixed (" + announced + ")");
  EXPECT_EQ(ReadFile(session.home.File("files.txt")),
            "0A1F | live.txt | 500 | " + announced + "\r\n");
}

// The view follows the newest record while the slider stays at the end, and stays where the user
// put it otherwise.
TEST_F(LinkCommandsTest, RecordViewFollowsTheNewestRecordUntilTheUserMovesAway) {
  std::mutex mutex;
  std::condition_variable next;
  int allowed = 1;
  ScriptedServer server({[&](const ServerConnection& connection) {
    for (int n = 1; n <= 3; ++n) {
      std::unique_lock lock(mutex);
      next.wait_for(lock, 20s, [&] { return allowed >= n; });
      connection.Send(Kiss(0, TelemetryFrame().Raw(6, n).Ax25()));
      connection.Send(Kiss(0, TelemetryFrame().Raw(6, 10 + n).Ax25()));
    }
  }});
  const auto allow = [&](int n) {
    const std::lock_guard lock(mutex);
    allowed = n;
    next.notify_all();
  };
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  WaitFor(2);
  EXPECT_EQ(session->Window().record.slider.Position(), 2);
  EXPECT_EQ(session->Window().record.counter, "#2 / 2");
  EXPECT_EQ(session->Window().status.statusLine, "live: 2 records");
  allow(2);
  WaitFor(2);
  EXPECT_EQ(session->Window().record.slider.Position(), 4);
  EXPECT_EQ(session->Window().status.statusLine, "live: 4 records");
  session->MoveRecordSlider(1);
  allow(3);
  WaitFor(2);
  EXPECT_EQ(session->Window().record.slider.Position(), 1);
  EXPECT_EQ(session->Window().record.counter, "#1 / 6");
  EXPECT_EQ(session->Window().record.slider.Maximum(), 6);
}

// Connected before any frame of the day: no record is shown, not the zeros of a record that does
// not exist nor the values of the recording loaded before.
TEST_F(LinkCommandsTest, ConnectBeforeAnyFrameShowsNoRecord) {
  session.LoadKiss({ExamplesDir() + "/pass.kss"});
  ASSERT_EQ(session->Window().record.counter, "#1 / 300");
  ScriptedServer server({[](const ServerConnection& connection) { connection.Receive(2s); }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  const WindowModel& window = session->Window();
  EXPECT_EQ(window.record.counter, "");
  EXPECT_EQ(window.record.timeLabel, "");
  for (int c = 0; c < kRecordValueCount; ++c) EXPECT_EQ(window.channels.valueBoxes[c], "") << c;
  session->DisconnectLink();
}

TEST_F(LinkCommandsTest, WaitThatRunsOutSaysHowManyArrived) {
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(Kiss(0, TelemetryFrame().Ax25()));
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_FALSE(session->WaitForLinkFrames(5, 1500ms));
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Link");
  EXPECT_EQ(session.messages.shown[0].text, "1 of 5 frames arrived within 1 s");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kError);
}

TEST_F(LinkCommandsTest, UrlThatNamesNoLinkChangesNothing) {
  session.LoadKiss({ExamplesDir() + "/pass.kss"});
  const std::int64_t records = State().decoder.Records().RecordCount();
  session->ConnectLink("kiss-tcp://nowhere");
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Link");
  EXPECT_EQ(session.messages.shown[0].text, "kiss-tcp://nowhere: the port is missing (HOST:PORT)");
  EXPECT_EQ(State().decoder.Records().RecordCount(), records);
  EXPECT_EQ(session->Window().link.phase, LinkPhase::kDisconnected);
  EXPECT_TRUE(session->Window().link.url.empty());
}

// A battery that turns red during the pass, and back: the desktop notification says so once,
// unless conf.ini turned it off.
TEST_F(LinkCommandsTest, AValueTurningRedRaisesTheNotificationUnlessConfIniSaysNo) {
  Bytes stream = BytesOf("cmd:");
  const int batteryMillivolts[] = {8000, 8100, 8500, 8600, 8500, 8000, 8000};
  int n = 0;
  for (const int millivolts : batteryMillivolts) {
    stream = Concat({stream, Kiss(9, BytesOf("2026-03-14 10:30:0" + std::to_string(n++))),
                     Kiss(0, TelemetryFrame().Raw(9, millivolts).Ax25())});
  }
  for (const bool notifies : {true, false}) {
    TestSession live;
    WriteFile(live.home.File("limits.ini"), "nice battery = 6.6, 7.0, 8.3, 8.45\r\n");
    if (!notifies) WriteFile(live.home.File("conf.ini"), "notify = no\r\n");
    live->StartUp();
    ScriptedServer server(
        {[&stream](const ServerConnection& connection) { connection.Send(stream); }});
    live->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_TRUE(live->WaitForLinkFrames(std::size(batteryMillivolts), 20s));
    live->DisconnectLink();
    const NoticeView& notice = live->Window().notice;
    EXPECT_EQ(live->Window().alarms.summary, "1 alarm: 1 red");
    if (!notifies) {
      EXPECT_EQ(notice.revision, 0u);
      continue;
    }
    EXPECT_EQ(notice.revision, 1u);
    EXPECT_EQ(notice.summary, "Red value: nice battery");
    EXPECT_EQ(notice.body,
              "nice battery 8.50 V at 2026-03-14 10:30:02 UTC (#3): above the red high bound "
              "8.45 V");
  }
}

TEST_F(LinkCommandsTest, ChosenLinkIsRememberedInConfIni) {
  WriteFile(session.home.File("conf.ini"), "SCREENSHOT=NO\r\nLINK=agw://old:8000\r\n");
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(UnusedPort()));
  EXPECT_EQ(ReadFile(session.home.File("conf.ini")),
            "SCREENSHOT=NO\r\nLINK=kiss-tcp://127.0.0.1:" +
                std::to_string(std::get<LinkUrl>(ParseLinkUrl(session->Window().link.url)).port) +
                "\r\n");
  TestSession restarted;
  WriteFile(restarted.home.File("conf.ini"), ReadFile(session.home.File("conf.ini")));
  restarted->StartUp();
  EXPECT_EQ(restarted->Window().link.offeredUrl, session->Window().link.url);
}

// A refused link is down: the window model says so and since when (UTC), and its line begins
// with it.
TEST_F(LinkCommandsTest, LinkThatIsDownSaysSoWithTheTimeItWentDown) {
  const std::string before(UtcTimeText(SystemUtcSeconds()).View());
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(UnusedPort()));
  EXPECT_FALSE(session->Window().link.down) << "connecting is not down";
  TakeFramesUntil([&] { return session->Window().link.phase == LinkPhase::kRetrying; });
  const std::string after(UtcTimeText(SystemUtcSeconds()).View());
  const LinkView& link = session->Window().link;
  EXPECT_TRUE(link.down);
  EXPECT_GE(link.downSince, before);
  EXPECT_LE(link.downSince, after);
  const std::string& line = link.statusLine;
  EXPECT_EQ(
      line.rfind("link down since " + link.downSince + " UTC: retrying kiss-tcp://127.0.0.1:", 0),
      0u)
      << line;
  EXPECT_NE(line.find(" in 1 s (Connection refused), 0 frames"), std::string::npos) << line;
  const nlohmann::ordered_json state = StateJson(*session, {});
  EXPECT_EQ(state["Link"]["Status"], "retrying");
  EXPECT_EQ(state["Link"]["Down"], true);
  EXPECT_EQ(state["Link"]["DownSince"], link.downSince);

  session->DisconnectLink();
  EXPECT_FALSE(session->Window().link.down) << "a link ended by the user is not down";
  EXPECT_EQ(session->Window().link.downSince, "");
  EXPECT_EQ(StateJson(*session, {})["Link"]["DownSince"], "");
}

// A TNC on this machine is back moments after a restart: the waits between attempts are 1 s,
// then 2 s, never the 4, 8, 16 s that lose the frames it decodes meanwhile.
TEST_F(LinkCommandsTest, LoopbackTncIsTriedAgainAtLeastEveryTwoSeconds) {
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(UnusedPort()));
  // A wait begins where the seconds left go up; the attempts between them take moments.
  std::vector<std::int64_t> waits;
  std::int64_t shownBefore = 0;
  TakeFramesUntil([&] {
    const LinkView& link = session->Window().link;
    if (link.phase == LinkPhase::kRetrying) {
      if (link.retryInSeconds > shownBefore) waits.push_back(link.retryInSeconds);
      shownBefore = link.retryInSeconds;
    }
    return waits.size() == 3;
  });
  EXPECT_EQ(waits, (std::vector<std::int64_t>{1, 2, 2}));
}

// "Reconnect now" tries again at once and says so; the link stays down until it is connected.
TEST_F(LinkCommandsTest, ReconnectNowTriesAgainAtOnce) {
  const std::uint16_t port = UnusedPort();
  const std::string url = "kiss-tcp://127.0.0.1:" + std::to_string(port);
  session->ConnectLink(url);
  TakeFramesUntil([&] { return session->Window().link.phase == LinkPhase::kRetrying; });
  ScriptedServer server({[](const ServerConnection& connection) {
                          connection.Send(Kiss(0, TelemetryFrame().Ax25()));
                        }},
                        port);
  session->ReconnectLink();
  const LinkView& link = session->Window().link;
  EXPECT_EQ(link.phase, LinkPhase::kConnecting);
  EXPECT_TRUE(link.down);
  EXPECT_EQ(
      link.statusLine.rfind("link down since " + link.downSince + " UTC: connecting to " + url, 0),
      0u)
      << link.statusLine;
  EXPECT_EQ(session->Window().status.statusLine, "reconnecting to " + url + " now");
  WaitFor(1);
  EXPECT_EQ(link.phase, LinkPhase::kConnected);
  EXPECT_FALSE(link.down);
  EXPECT_EQ(link.statusLine.rfind("connected to " + url + ", 1 frame, last at ", 0), 0u)
      << link.statusLine;
}

TEST_F(LinkCommandsTest, ReconnectWithoutALinkDoesNothing) {
  session->ReconnectLink();
  EXPECT_EQ(session->Window().link.phase, LinkPhase::kDisconnected);
  EXPECT_EQ(session->Window().status.statusLine, "");
  EXPECT_TRUE(session.messages.shown.empty());
}

// Without a capture file the link still shows what it hears, and says that it keeps nothing.
TEST_F(LinkCommandsTest, CaptureFileThatCannotBeMadeLeavesTheLinkRunning) {
  WriteFile(session.home.File("captures"), "a file where the folder would be");
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(Kiss(0, TelemetryFrame().Ax25()));
  }});
  EXPECT_EQ(session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port())),
            FilesWritten::kNotAll);
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Link");
  EXPECT_NE(session.messages.shown[0].text.find("the frames are shown but not kept"),
            std::string::npos);
  WaitFor(1);
  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
}

}  // namespace
}  // namespace morvik::testing
