// The live link in a session: what it shows, what it keeps, and how it starts from the day's
// capture file.
#include "app/link_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_state.h"
#include "decoding/timestamp_frame.h"
#include "link/capture_file.h"
#include "link/link_deframer.h"
#include "support/frame_builder.h"
#include "support/full_disk.h"
#include "support/process.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

// One KISS frame: command 0 carries an AX.25 frame, and 9 is used in these tests for a timestamp
// put before the frame it dates.
Bytes Kiss(std::uint8_t command, const Bytes& payload) {
  return KissRecording().Frame(payload, command).Data();
}

// A pass as a TNC serves it: telemetry, a beacon, a downloaded file, frames of another station,
// text and binary stamps before some frames and none before others.
Bytes PassStream() {
  // Text outside any frame, which the link has to skip.
  Bytes stream = BytesOf("cmd:");
  const Bytes binaryStamp{0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x13, 0xDA};
  for (int n = 1; n <= 6; ++n) {
    // Records 1 and 4 get a text stamp, 2 and 5 the binary one, 3 and 6 none.
    if (n % 3 == 1)
      stream = Concat({stream, Kiss(9, BytesOf("2026-03-14 10:2" + std::to_string(n)))});
    if (n % 3 == 2) stream = Concat({stream, Kiss(9, binaryStamp)});
    stream = Concat({stream, Kiss(0, TelemetryFrame().Raw(6, n).Raw(22, 100 * n).Ax25())});
  }
  stream = Concat({stream, Kiss(0, BeaconFrame("Mlive beacon\r")),
                   Kiss(0, Concat({Ax25Header("CQ", "DL1ABC"), Bytes(30, 0x55)}))});
  // The 500 bytes make four frames: a header and three fragments.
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
  // The text stamp is kept without seconds and the binary one is written with them. A frame
  // without a stamp gets a time that cannot be predicted, so its length alone is checked: 19
  // characters, as in 2026-03-14 10:21:00.
  EXPECT_EQ(State().decoder.Records().Timestamp(1), "2026-03-14 10:21");
  EXPECT_EQ(State().decoder.Records().Timestamp(2), "2026-03-14 10:21:00");
  EXPECT_EQ(State().decoder.Records().Timestamp(3).size(), 19u);  // the time of its arrival
  EXPECT_EQ(State().fragments.Catalogue().Entries().size(), 1u);
  EXPECT_NE(ReadFile(session.home.File("files.txt")).find("0A1F"), std::string::npos);

  Session replay(session.seams, ProgramPaths{session.home.Path()}, '.');
  replay.StartUp();
  replay.LoadKissFiles({TodaysCapture()});
  // The replay gets its frames from the capture file alone, so equal states show that the file
  // holds what the live session used.
  EXPECT_EQ(WithoutLiveView(StateJson(replay, {})), WithoutLiveView(StateJson(*session, {})));
}

TEST_F(LinkCommandsTest, ConnectingReadsTheDaysCaptureFirstAndAppendsToIt) {
  {
    // The block closes the file before the session opens it on connecting.
    CaptureFile earlier = std::get<CaptureFile>(CaptureFile::Open(TodaysCapture()));
    // Append returns an error when it fails, hence ASSERT_FALSE. The leading 0x00 is the KISS
    // command byte, which the capture keeps in front of the frame.
    ASSERT_FALSE(earlier.Append(TimestampText("2026-03-14 09:00:00"),
                                Concat({{0x00}, TelemetryFrame().Raw(6, 41).Ax25()})));
  }
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(Kiss(0, TelemetryFrame().Raw(6, 42).Ax25()));
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  // This record comes from the capture file, which ConnectLink reads before it returns. The live
  // one is not counted yet, even if the server has already sent it: the session takes frames while
  // it waits.
  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().inputs.inputFileList, std::vector<std::string>{TodaysCapture()});
  WaitFor(1);
  session->DisconnectLink();
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 41);
  EXPECT_EQ(State().decoder.Records().Record(2).values[6], 42);

  // A fresh session with a home folder of its own reads the file, so the second record must have
  // been written to disk.
  TestSession reopened;
  reopened.LoadKiss({TodaysCapture()});
  EXPECT_EQ(reopened.State().decoder.Records().RecordCount(), 2);
}

// A flood of frames cannot grow the session without end: beyond the most it keeps of one
// connection the frames are counted and said, and the capture file still holds every one.
TEST_F(LinkCommandsTest, FramesBeyondTheSessionsBoundAreInTheCaptureFileOnly) {
  constexpr int kFlood = 40;
  ScriptedServer server({[](const ServerConnection& connection) {
    Bytes stream;
    for (int n = 1; n <= kFlood; ++n)
      stream = Concat({stream, Kiss(0, TelemetryFrame().Raw(6, n).Ax25())});
    connection.Send(stream);
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  AdjustState(*session.session).link.framesMost = 25;
  WaitFor(kFlood);
  session->DisconnectLink();

  EXPECT_EQ(State().decoder.Records().RecordCount(), 25);
  EXPECT_EQ(State().decoder.Records().Record(25).values[6], 25);
  EXPECT_EQ(session->Window().link.framesTaken, kFlood);
  EXPECT_EQ(session->Window().link.framesNotShown, kFlood - 25);
  EXPECT_NE(session->Window().link.statusLine.find(", 15 in the capture file only"),
            std::string::npos)
      << session->Window().link.statusLine;
  EXPECT_EQ(session->Window().status.statusLine,
            "live: 25 frames of this link shown, the most a session keeps; 15 later ones are in "
            "the capture file only");
  TestSession reopened;
  reopened.LoadKiss({TodaysCapture()});
  EXPECT_EQ(reopened.State().decoder.Records().RecordCount(), kFlood);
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
  // One frame of five comes, so the wait runs its full 1.5 s; the message gives whole seconds, cut
  // down to 1.
  EXPECT_FALSE(session->WaitForLinkFrames(5, 1500ms));
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Link");
  EXPECT_EQ(session.messages.shown[0].text, "1 of 5 frames arrived within 1 s");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kError);
}

TEST_F(LinkCommandsTest, UrlThatNamesNoLinkChangesNothing) {
  // Records loaded beforehand show whether the rejected URL disturbs anything: it must be refused
  // before the session is cleared for a link.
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
  // The port is read back from the window's URL, since a second UnusedPort() could return another
  // number. The other line and the CRLF ends must survive the rewrite.
  EXPECT_EQ(ReadFile(session.home.File("conf.ini")),
            "SCREENSHOT=NO\r\nLINK=kiss-tcp://127.0.0.1:" +
                std::to_string(std::get<LinkUrl>(ParseLinkUrl(session->Window().link.url)).port) +
                "\r\n");
  // A new session offers the link after reading conf.ini, which therefore has to be copied before
  // StartUp.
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

// Without a capture file the link still shows what it hears, and says that it keeps nothing; a
// wait for frames that are not kept fails.
TEST_F(LinkCommandsTest, CaptureFileThatCannotBeMadeLeavesTheLinkRunning) {
  WriteFile(session.home.File("captures"), "a file where the folder would be");
  ScriptedServer server({[](const ServerConnection& connection) {
    connection.Send(Kiss(0, TelemetryFrame().Ax25()));
  }});
  EXPECT_EQ(session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port())),
            FilesWritten::kNotAll);
  const std::string problem =
      "cannot write " + TodaysCapture() + ": Not a directory; the frames are shown but not kept";
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Link");
  EXPECT_EQ(session.messages.shown[0].text, problem);
  EXPECT_FALSE(session->WaitForLinkFrames(1, 20s));
  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
  ASSERT_EQ(session.messages.shown.size(), 2u);
  EXPECT_EQ(session.messages.shown[1].text, "1 of 1 frame was not kept: " + problem);
  EXPECT_EQ(session->Window().link.captureProblem, problem);
}

// What a TNC sends in one go: count telemetry frames, each after a timestamp frame, channel 6
// numbering them from first.
Bytes TelemetryBurst(int first, int count) {
  Bytes stream;
  for (int n = first; n < first + count; ++n) {
    stream = Concat({stream, Kiss(9, BytesOf("2026-12-14 10:00:0" + std::to_string(n % 10))),
                     Kiss(0, TelemetryFrame().Raw(6, n).Ax25())});
  }
  return stream;
}

// The values of channel 6 of the records that a file gives when it is loaded.
std::vector<double> Channel6Of(const std::string& path) {
  TestSession reader;
  reader.LoadKiss({path});
  std::vector<double> values;
  const RecordStore& records = reader.State().decoder.Records();
  for (std::int64_t i = 1; i <= records.RecordCount(); ++i)
    values.push_back(records.Record(i).values[6]);
  return values;
}

// A TNC that sends the bursts of a script one after the other, each once the test allows it.
class PacedTnc {
 public:
  explicit PacedTnc(std::vector<Bytes> bursts)
      : bursts_(std::move(bursts)), server_({[this](const ServerConnection& connection) {
          for (std::size_t b = 0; b < bursts_.size(); ++b) {
            std::unique_lock lock(mutex_);
            next_.wait_for(lock, 20s, [&] { return allowed_ > b; });
            connection.Send(bursts_[b]);
          }
        }}) {}
  std::string Url() const { return "kiss-tcp://127.0.0.1:" + std::to_string(server_.Port()); }
  // Lets the next burst go.
  void Allow() {
    const std::lock_guard lock(mutex_);
    ++allowed_;
    next_.notify_all();
  }

 private:
  std::vector<Bytes> bursts_;
  std::mutex mutex_;
  std::condition_variable next_;
  std::size_t allowed_ = 1;
  ScriptedServer server_;
};

// A full disk loses frames: the link says so as an error until a write succeeds again, and the
// capture then goes on after its last whole frame.
TEST_F(LinkCommandsTest, AFullDiskIsAnErrorOfTheLinkUntilTheCaptureIsWrittenAgain) {
  PacedTnc tnc({TelemetryBurst(1, 2), TelemetryBurst(3, 3), TelemetryBurst(6, 1)});
  session->ConnectLink(tnc.Url());
  WaitFor(2);
  const std::string capture = TodaysCapture();
  const std::string kept = ReadFile(capture);
  const std::string problem = "the capture file cannot be written: File too large";
  {
    // Room for a part of the next frame only.
    FullDiskAfter full(kept.size() + 10);
    tnc.Allow();
    EXPECT_FALSE(session->WaitForLinkFrames(3, 20s));
    ASSERT_FALSE(session.messages.shown.empty());
    EXPECT_EQ(session.messages.shown.back().title, "Link");
    EXPECT_EQ(session.messages.shown.back().text, "3 of 3 frames were not kept: " + problem);
    EXPECT_EQ(session.messages.shown.back().icon, MessageIcon::kError);
    const LinkView& link = session->Window().link;
    EXPECT_EQ(link.captureProblem, problem);
    EXPECT_NE(link.statusLine.find(", 3 frames not kept; " + problem), std::string::npos)
        << link.statusLine;
    const nlohmann::ordered_json state = StateJson(*session, {});
    EXPECT_EQ(state["Link"]["CaptureProblem"], problem);
    EXPECT_EQ(state["Link"]["CutFrames"], 0);
    EXPECT_EQ(ReadFile(capture), kept) << "no part of a frame that was not kept";
  }
  tnc.Allow();
  WaitFor(1);
  EXPECT_EQ(session->Window().link.captureProblem, "");
  // The full disk kept the frames out of the archive too.
  EXPECT_EQ(session->Window().status.statusLine,
            capture +
                " is written again; 3 frames were not kept; archive: the link's frames are "
                "archived again; 3 frames were not archived");
  EXPECT_EQ(StateJson(*session, {})["Link"]["CaptureProblem"], "");
  EXPECT_EQ(State().decoder.Records().RecordCount(), 6);
  session->DisconnectLink();
  EXPECT_EQ(Channel6Of(capture), (std::vector<double>{1, 2, 6}));
}

struct AtTheDaysName {
  const char* name;
  // Lays it at the day's name; elsewhere is a folder for what a link points to.
  std::function<void(const std::string& day, const std::string& elsewhere)> lay;
  std::int64_t recordsLoaded;
  const char* numbered;     // the name the frame goes to: "" the day's, "_2" the next
  std::string wholeFrames;  // what that file holds before the frame
  // What the box says, with DAY for the day's name and KEPT for the file appended to.
  const char* said;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// What lies at a path, as the test can tell it after the link was there.
std::string WhatLiesAt(const std::string& path) {
  const auto status = std::filesystem::symlink_status(path);
  if (std::filesystem::is_symlink(status))
    return "link to " + std::filesystem::read_symlink(path).string();
  if (std::filesystem::is_directory(status)) return "folder";
  if (std::filesystem::is_regular_file(status)) return "file: " + ReadFile(path);
  return "nothing";
}

const std::string kEarlierCapture = [] {
  const Bytes day = KissRecording()
                        .Timestamp("2026-12-14 09:00:00")
                        .Frame(TelemetryFrame().Raw(6, 41).Ax25())
                        .Data();
  return std::string(day.begin(), day.end());
}();

class DaysNameTest : public LinkCommandsTest,
                     public ::testing::WithParamInterface<AtTheDaysName> {};

// Whatever lies at the day's name, the frames are kept in a capture, nothing that is not a capture
// is cut or written, and only what is written is loaded.
TEST_P(DaysNameTest, ConnectingKeepsTheFramesInACaptureAndLoadsOnlyWhatItWrites) {
  const std::string day = TodaysCapture();
  const std::string kept = day.substr(0, day.size() - 4) + GetParam().numbered + ".kss";
  std::filesystem::create_directories(session.home.File("captures"));
  TempDir elsewhere;
  GetParam().lay(day, elsewhere.Path());
  const std::string dayBefore = WhatLiesAt(day);
  const std::string linkedBefore = WhatLiesAt(elsewhere.File("other.kss"));

  PacedTnc tnc({TelemetryBurst(1, 1)});
  EXPECT_EQ(session->ConnectLink(tnc.Url()), FilesWritten::kAll);
  EXPECT_EQ(State().decoder.Records().RecordCount(), GetParam().recordsLoaded);
  WaitFor(1);
  session->DisconnectLink();

  const Bytes frame = TelemetryBurst(1, 1);
  EXPECT_EQ(ReadFile(kept), GetParam().wholeFrames + std::string(frame.begin(), frame.end()));
  if (kept != day) {
    EXPECT_EQ(WhatLiesAt(day), dayBefore);
  }
  EXPECT_EQ(WhatLiesAt(elsewhere.File("other.kss")), linkedBefore);
  EXPECT_EQ(session->Window().link.captureFile, kept);
  EXPECT_EQ(session->Window().link.captureProblem, "");
  if (std::string(GetParam().said).empty()) {
    EXPECT_TRUE(session.messages.shown.empty()) << session.messages.shown[0].text;
  } else {
    ASSERT_EQ(session.messages.shown.size(), 1u);
    EXPECT_EQ(session.messages.shown[0].title, "Link");
    EXPECT_EQ(session.messages.shown[0].text,
              Replaced(Replaced(GetParam().said, "DAY", day), "KEPT", kept));
    EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kInformation);
  }
}

constexpr const char* kNotACapture =
    "DAY is not a capture file and stays as it is; the frames are kept in KEPT";

INSTANTIATE_TEST_SUITE_P(
    Files, DaysNameTest,
    ::testing::Values(
        AtTheDaysName{"Nothing", [](auto&, auto&) {}, 0, "", "", ""},
        AtTheDaysName{"AnEmptyFile", [](auto& day, auto&) { WriteFile(day, ""); }, 0, "", "", ""},
        AtTheDaysName{"ACapture", [](auto& day, auto&) { WriteFile(day, kEarlierCapture); }, 1, "",
                      kEarlierCapture, ""},
        AtTheDaysName{
            "ACaptureWithATornTail",
            [](auto& day, auto&) { WriteFile(day, kEarlierCapture + "\xC0\t2026-12-14 09:0"); }, 1,
            "", kEarlierCapture, ""},
        AtTheDaysName{"AFileOfText",
                      [](auto& day, auto&) { WriteFile(day, "notes of the pass\r\n"); }, 0, "_2",
                      "", kNotACapture},
        AtTheDaysName{"ZeroBytesWithoutFend",
                      [](auto& day, auto&) { WriteFile(day, std::string(100000, '\0')); }, 0, "_2",
                      "", kNotACapture},
        AtTheDaysName{"ASymlinkToACapture",
                      [](auto& day, auto& elsewhere) {
                        WriteFile(elsewhere + "/other.kss", kEarlierCapture);
                        std::filesystem::create_symlink(elsewhere + "/other.kss", day);
                      },
                      0, "_2", "",
                      "DAY is a symbolic link and stays as it is; the frames are kept in KEPT"},
        AtTheDaysName{"AFolder", [](auto& day, auto&) { std::filesystem::create_directory(day); },
                      0, "_2", "",
                      "DAY is a folder and stays as it is; the frames are kept in KEPT"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DuringReception {
  const char* name;
  // Done to the day's file between two frames; elsewhere is a folder for it to go to.
  std::function<void(const std::string& day, const std::string& elsewhere)> act;
  const char* numbered;  // where the next frame goes: "" the day's name, "_2" the next
};

class CaptureChangedTest : public LinkCommandsTest,
                           public ::testing::WithParamInterface<DuringReception> {};

// A capture file moved, removed or replaced while the link writes it: the next frame goes to a
// capture at the day's name again, by the rules of connecting, and the StatusLine says so.
TEST_P(CaptureChangedTest, TheNextFrameGoesToACaptureAtItsPathAgain) {
  const std::string day = TodaysCapture();
  const std::string kept = day.substr(0, day.size() - 4) + GetParam().numbered + ".kss";
  TempDir elsewhere;
  PacedTnc tnc({TelemetryBurst(1, 1), TelemetryBurst(2, 1)});
  session->ConnectLink(tnc.Url());
  WaitFor(1);
  GetParam().act(day, elsewhere.Path());
  const std::string dayAfterAct = WhatLiesAt(day);
  tnc.Allow();
  WaitFor(1);
  EXPECT_EQ(
      session->Window().status.statusLine,
      day + " was moved, replaced or removed; the frames are appended to " + kept + " from now on");
  EXPECT_EQ(session->Window().link.captureFile, kept);
  EXPECT_EQ(StateJson(*session, {})["Link"]["CaptureFile"], kept);
  session->DisconnectLink();
  EXPECT_EQ(Channel6Of(kept), std::vector<double>{2});
  if (kept != day) {
    EXPECT_EQ(WhatLiesAt(day), dayAfterAct);
  }
  if (std::filesystem::exists(elsewhere.File("moved.kss"))) {
    EXPECT_EQ(Channel6Of(elsewhere.File("moved.kss")), std::vector<double>{1});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CaptureChangedTest,
    ::testing::Values(DuringReception{"Moved",
                                      [](auto& day, auto& elsewhere) {
                                        std::filesystem::rename(day, elsewhere + "/moved.kss");
                                      },
                                      ""},
                      DuringReception{"Removed",
                                      [](auto& day, auto&) { std::filesystem::remove(day); }, ""},
                      DuringReception{"ItsFolderRemoved",
                                      [](auto& day, auto&) {
                                        std::filesystem::remove_all(
                                            std::filesystem::path(day).parent_path());
                                      },
                                      ""},
                      DuringReception{"ReplacedByText",
                                      [](auto& day, auto& elsewhere) {
                                        std::filesystem::rename(day, elsewhere + "/moved.kss");
                                        WriteFile(day, "notes\r\n");
                                      },
                                      "_2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two programs on one program folder, as a window and a cron job: the second shows what it
// receives but keeps nothing and says so, and the capture holds every frame once.
TEST_F(LinkCommandsTest, ASecondProgramOnTheFolderShowsTheFramesButDoesNotKeepThem) {
  const Bytes pass = TelemetryBurst(1, 5);
  // The TNC serves both programs the same frames.
  ScriptedServer tnc({[&](const ServerConnection& connection) { connection.Send(pass); },
                      [&](const ServerConnection& connection) { connection.Send(pass); }});
  const std::string url = "kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port());
  session->ConnectLink(url);
  WaitFor(5);
  const std::string capture = TodaysCapture();

  const ProcessResult second = RunBatch(
      {"--home", session.home.Path(), "connect", url, ";", "wait-frames", "5", "20", ";", "state"});
  const std::string problem =
      capture + " is written by another program; the frames are shown but not kept";
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err,
            "Archive: the archive archive.sqlite is written by another program on this folder: "
            "it is only read here\nLink: " +
                problem + "\n");
  const nlohmann::ordered_json state = nlohmann::ordered_json::parse(second.out);
  EXPECT_EQ(state["RecordCount"], 5) << "what it received, and not the day's capture";
  EXPECT_EQ(state["Link"]["FramesTaken"], 5);
  EXPECT_EQ(state["Link"]["CaptureProblem"], problem);

  session->DisconnectLink();
  EXPECT_EQ(Channel6Of(capture), (std::vector<double>{1, 2, 3, 4, 5}));
}

// morvik-batch on a full disk: the frames it could not keep fail the wait and its exit status, and
// the capture holds whole frames only.
TEST_F(LinkCommandsTest, MorvikBatchOnAFullDiskSaysWhatWasNotKeptAndExitsWithOne) {
  const Bytes pass = TelemetryBurst(1, 10);
  ScriptedServer tnc({[&](const ServerConnection& connection) { connection.Send(pass); }});
  const std::string url = "kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port());
  ProcessResult batch;
  {
    // Inherited by morvik-batch: room for the first frames of the pass only.
    FullDiskAfter full(pass.size() / 3);
    batch = RunBatch({"--home", session.home.Path(), "connect", url, ";", "wait-frames", "10", "20",
                      ";", "disconnect"});
  }
  const std::vector<double> kept = Channel6Of(TodaysCapture());
  ASSERT_FALSE(kept.empty());
  ASSERT_LT(kept.size(), 10u);
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], static_cast<double>(i + 1));
  EXPECT_EQ(ReadFile(TodaysCapture()).back(), '\xC0');
  EXPECT_EQ(batch.exitCode, 1);
  EXPECT_EQ(batch.err, "Link: " + std::to_string(10 - kept.size()) +
                           " of 10 frames were not kept: the capture file cannot be written: File "
                           "too large\n");
}

}  // namespace
}  // namespace morvik::testing
