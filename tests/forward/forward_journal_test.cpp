// The queue on disk: what it keeps across a restart, a torn or damaged journal, the bound, the
// dropped log, the rewrite and the lock.
#include "forward/forward_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "forward/dropped_log.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

const SidsStation kHome{"DL1ABC", 49.73145, -8.95564, 99999};
const SidsStation kAway{"DL1ABC/P", -33.5, 151.25, 99999};

ForwardedFrame Frame(int n) {
  return ForwardedFrame{"2026-12-14 19:48:40." + std::to_string(100 + n),
                        {0x86, static_cast<std::uint8_t>(n), 0xC0, 0xDB, 0x4D, 0x46, 0x51, 0x31}};
}

std::vector<ForwardedFrame> Frames(int first, int last) {
  std::vector<ForwardedFrame> frames;
  for (int n = first; n <= last; ++n) frames.push_back(Frame(n));
  return frames;
}

ForwardJournal Opened(const std::string& folder, const JournalLimits& limits = {}) {
  auto opened = ForwardJournal::Open(folder, limits);
  if (auto* problem = std::get_if<JournalProblem>(&opened)) {
    ADD_FAILURE() << problem->path << ": " << problem->error.description;
    std::abort();
  }
  return std::move(std::get<ForwardJournal>(opened));
}

void Append(ForwardJournal& journal, const SidsStation& station,
            const std::vector<ForwardedFrame>& frames) {
  const auto appended = journal.Append(station, frames);
  ASSERT_TRUE(std::holds_alternative<AppendReport>(appended))
      << std::get<IoError>(appended).description;
}

PendingFrame Oldest(const ForwardJournal& journal) {
  auto oldest = journal.Oldest();
  if (auto* error = std::get_if<IoError>(&oldest)) {
    ADD_FAILURE() << error->description;
    return {};
  }
  return std::get<PendingFrame>(oldest);
}

// Takes every pending frame in order, marking each sent.
std::vector<PendingFrame> Drain(ForwardJournal& journal) {
  std::vector<PendingFrame> frames;
  while (journal.PendingCount() > 0) {
    frames.push_back(Oldest(journal));
    EXPECT_FALSE(journal.MarkSent(frames.back().sequence));
  }
  return frames;
}

std::vector<ForwardedFrame> FramesOf(const std::vector<PendingFrame>& pending) {
  std::vector<ForwardedFrame> frames;
  for (const PendingFrame& frame : pending) frames.push_back(frame.frame);
  return frames;
}

TEST(ForwardJournal, KeepsTheFramesInOrderWithTheirStationsAcrossARestart) {
  TempDir dir;
  const std::string folder = dir.File("forward");
  {
    ForwardJournal journal = Opened(folder);
    EXPECT_EQ(journal.Recovery().restored, 0u);
    Append(journal, kHome, Frames(1, 2));
    Append(journal, kAway, Frames(3, 3));
    Append(journal, kHome, Frames(4, 5));
    EXPECT_EQ(journal.PendingCount(), 5u);
    EXPECT_FALSE(journal.MarkSent(Oldest(journal).sequence));
  }
  ForwardJournal journal = Opened(folder);
  EXPECT_EQ(journal.Recovery().restored, 4u);
  EXPECT_EQ(journal.Recovery().tornTailBytes, 0);
  EXPECT_EQ(journal.Recovery().damagedBytes, 0);
  const std::vector<PendingFrame> pending = Drain(journal);
  EXPECT_EQ(FramesOf(pending), Frames(2, 5));
  std::vector<SidsStation> stations;
  for (const PendingFrame& frame : pending) stations.push_back(frame.station);
  EXPECT_EQ(stations, (std::vector<SidsStation>{kHome, kAway, kHome, kHome}));
  // Nothing pending: the journal is emptied, and stays empty when opened again.
  EXPECT_EQ(journal.FileBytes(), 0);
  EXPECT_EQ(std::filesystem::file_size(journal.JournalPath()), 0u);
}

TEST(ForwardJournal, AFrameDroppedOrSentIsNotPendingAfterARestart) {
  TempDir dir;
  {
    ForwardJournal journal = Opened(dir.Path());
    Append(journal, kHome, Frames(1, 3));
    const PendingFrame first = Oldest(journal);
    EXPECT_FALSE(journal.MarkDropped(first.sequence, first.frame, "400 Bad Request: no"));
    EXPECT_FALSE(journal.MarkSent(Oldest(journal).sequence));
    // A frame no longer pending is left as it is.
    EXPECT_FALSE(journal.MarkSent(first.sequence));
  }
  ForwardJournal journal = Opened(dir.Path());
  EXPECT_EQ(FramesOf(Drain(journal)), Frames(3, 3));
}

// A crash while a record was being written leaves part of it: cut at every byte of the last
// record, the journal is read back up to the record before it, and grows again from there.
TEST(ForwardJournal, ATornTailIsCutAtEveryByte) {
  struct TailCase {
    const char* name;
    bool lastIsSentMarker;
  };
  for (const TailCase& c : {TailCase{"a queued frame", false}, TailCase{"a sent marker", true}}) {
    TempDir dir;
    const std::string whole = dir.File("whole");
    std::int64_t before = 0;
    std::int64_t after = 0;
    {
      ForwardJournal journal = Opened(whole);
      Append(journal, kHome, Frames(1, 2));
      if (!c.lastIsSentMarker) {
        before = journal.FileBytes();
        Append(journal, kHome, Frames(3, 3));
      } else {
        Append(journal, kHome, Frames(3, 3));
        before = journal.FileBytes();
        EXPECT_FALSE(journal.MarkSent(Oldest(journal).sequence));
      }
      after = journal.FileBytes();
    }
    const std::string content = ReadFile(whole + "/queue.journal");
    ASSERT_EQ(static_cast<std::int64_t>(content.size()), after);
    for (std::int64_t cut = before + 1; cut < after; ++cut) {
      const std::string folder = dir.File("cut" + std::to_string(cut));
      std::filesystem::create_directories(folder);
      WriteFile(folder + "/queue.journal", content.substr(0, static_cast<std::size_t>(cut)));
      {
        ForwardJournal journal = Opened(folder);
        EXPECT_EQ(journal.Recovery().tornTailBytes, cut - before) << c.name << " cut at " << cut;
        EXPECT_EQ(journal.Recovery().damagedBytes, 0) << c.name << " cut at " << cut;
        EXPECT_EQ(journal.FileBytes(), before) << c.name << " cut at " << cut;
        Append(journal, kHome, Frames(4, 4));
      }
      ForwardJournal journal = Opened(folder);
      EXPECT_EQ(journal.Recovery().tornTailBytes, 0);
      // The torn marker's frame is sent again: at least once, never lost.
      const std::vector<ForwardedFrame> expected = {Frame(1), Frame(2), Frame(3), Frame(4)};
      if (c.lastIsSentMarker) {
        EXPECT_EQ(FramesOf(Drain(journal)), expected) << c.name << " cut at " << cut;
      } else {
        EXPECT_EQ(FramesOf(Drain(journal)), (std::vector{Frame(1), Frame(2), Frame(4)}))
            << c.name << " cut at " << cut;
      }
    }
  }
}

TEST(ForwardJournal, ZerosAfterTheLastRecordAreCut) {
  TempDir dir;
  std::int64_t size = 0;
  {
    ForwardJournal journal = Opened(dir.Path());
    Append(journal, kHome, Frames(1, 2));
    size = journal.FileBytes();
  }
  const std::string path = dir.File("queue.journal");
  WriteFile(path, ReadFile(path) + std::string(70000, '\0'));
  ForwardJournal journal = Opened(dir.Path());
  EXPECT_EQ(journal.Recovery().tornTailBytes, 70000);
  EXPECT_EQ(journal.FileBytes(), size);
  EXPECT_EQ(FramesOf(Drain(journal)), Frames(1, 2));
}

// A record damaged anywhere (its mark, kind, length, payload or checksum) is skipped, never read
// as a frame; the records after it are kept, and the journal is rewritten without it.
TEST(ForwardJournal, ADamagedRecordIsSkippedAndTheRestKept) {
  TempDir dir;
  const std::string whole = dir.File("whole");
  std::int64_t second = 0;
  std::int64_t third = 0;
  {
    ForwardJournal journal = Opened(whole);
    Append(journal, kHome, Frames(1, 1));
    second = journal.FileBytes();
    Append(journal, kHome, Frames(2, 2));
    third = journal.FileBytes();
    Append(journal, kHome, Frames(3, 3));
  }
  const std::string content = ReadFile(whole + "/queue.journal");
  for (std::int64_t at = second; at < third; ++at) {
    std::string damaged = content;
    damaged[static_cast<std::size_t>(at)] ^= 0x20;
    const std::string folder = dir.File("damaged" + std::to_string(at));
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/queue.journal", damaged);
    {
      ForwardJournal journal = Opened(folder);
      EXPECT_EQ(journal.Recovery().damagedBytes, third - second) << "damaged at " << at;
      EXPECT_EQ(journal.Recovery().tornTailBytes, 0) << "damaged at " << at;
      EXPECT_EQ(journal.Recovery().restored, 2u) << "damaged at " << at;
    }
    ForwardJournal journal = Opened(folder);
    EXPECT_EQ(journal.Recovery().damagedBytes, 0) << "rewritten, damaged at " << at;
    EXPECT_EQ(FramesOf(Drain(journal)), (std::vector{Frame(1), Frame(3)})) << "damaged at " << at;
  }
}

TEST(ForwardJournal, ABoundDropsTheOldestAndLogsThem) {
  TempDir dir;
  {
    ForwardJournal journal = Opened(dir.Path(), {.most = 3});
    Append(journal, kHome, Frames(1, 2));
    const auto appended = journal.Append(kHome, Frames(3, 5));
    ASSERT_TRUE(std::holds_alternative<AppendReport>(appended));
    EXPECT_EQ(std::get<AppendReport>(appended).pushedOut, 2u);
    EXPECT_EQ(journal.PendingCount(), 3u);
  }
  EXPECT_EQ(ReadFile(dir.File("dropped.txt")),
            "2026-12-14 19:48:40.101 | 8601C0DB4D465131 | queue full\r\n"
            "2026-12-14 19:48:40.102 | 8602C0DB4D465131 | queue full\r\n");
  {
    ForwardJournal journal = Opened(dir.Path(), {.most = 3});
    EXPECT_EQ(journal.Recovery().pushedOut, 0u);
    EXPECT_EQ(journal.PendingCount(), 3u);
  }
  // A smaller bound at the next start drops the oldest at once.
  ForwardJournal journal = Opened(dir.Path(), {.most = 1});
  EXPECT_EQ(journal.Recovery().pushedOut, 2u);
  EXPECT_EQ(journal.Recovery().restored, 1u);
  EXPECT_EQ(FramesOf(Drain(journal)), Frames(5, 5));
}

TEST(ForwardJournal, ADroppedFrameIsLoggedWithItsTimeHexAndReason) {
  TempDir dir;
  ForwardJournal journal = Opened(dir.Path());
  Append(journal, kHome, {ForwardedFrame{"2026-12-14 19:48:40.123", {0x86, 0xA2, 0x40}}});
  const PendingFrame frame = Oldest(journal);
  EXPECT_FALSE(
      journal.MarkDropped(frame.sequence, frame.frame, "400 Bad Request: no such satellite"));
  EXPECT_FALSE(
      journal.LogDropped(ForwardedFrame{"19:48\r\n", {0x01}}, "no UTC time\tof reception"));
  EXPECT_EQ(ReadFile(journal.DroppedLogPath()),
            "2026-12-14 19:48:40.123 | 86A240 | 400 Bad Request: no such satellite\r\n"
            "19:48?? | 01 | no UTC time?of reception\r\n");
}

TEST(DroppedLog, StartsAnewPastItsMostAndKeepsTheOldOne) {
  TempDir dir;
  const std::string path = dir.File("dropped.txt");
  const std::string old = dir.File("dropped.old.txt");
  {
    auto opened = DroppedLog::Open(path, old, 60);
    ASSERT_TRUE(std::holds_alternative<DroppedLog>(opened));
    DroppedLog& log = std::get<DroppedLog>(opened);
    for (std::uint8_t n = 1; n <= 7; ++n) {
      log.Add("2026-12-14 19:48:40.123", std::vector<std::uint8_t>{n}, "x");  // 32 bytes a line
      EXPECT_FALSE(log.Flush());
    }
  }
  EXPECT_EQ(ReadFile(old), "2026-12-14 19:48:40.123 | 06 | x\r\n");
  EXPECT_EQ(ReadFile(path), "2026-12-14 19:48:40.123 | 07 | x\r\n");
  // Lines collected together rotate alike, each log within its most.
  {
    auto opened = DroppedLog::Open(path, old, 50);
    ASSERT_TRUE(std::holds_alternative<DroppedLog>(opened));
    DroppedLog& log = std::get<DroppedLog>(opened);
    for (std::uint8_t n = 8; n <= 12; ++n) log.Add("t", std::vector<std::uint8_t>{n}, "y");
    EXPECT_FALSE(log.Flush());
  }
  EXPECT_EQ(ReadFile(old), "2026-12-14 19:48:40.123 | 07 | x\r\nt | 08 | y\r\n");
  EXPECT_EQ(ReadFile(path), "t | 09 | y\r\nt | 0A | y\r\nt | 0B | y\r\nt | 0C | y\r\n");
}

TEST(ForwardJournal, IsRewrittenWhenWhatWasSentOutweighsWhatWaits) {
  TempDir dir;
  std::int64_t grown = 0;
  {
    ForwardJournal journal = Opened(dir.Path(), {.rewriteAbove = 1000});
    Append(journal, kHome, Frames(1, 50));
    Append(journal, kAway, Frames(51, 60));
    Append(journal, kHome, Frames(61, 70));
    grown = journal.FileBytes();
    for (int n = 1; n <= 55; ++n) EXPECT_FALSE(journal.MarkSent(Oldest(journal).sequence));
    EXPECT_LT(journal.FileBytes(), grown / 2);
    EXPECT_FALSE(std::filesystem::exists(journal.JournalPath() + ".new"));
    EXPECT_EQ(journal.PendingCount(), 15u);
    Append(journal, kAway, Frames(71, 71));
  }
  ForwardJournal journal = Opened(dir.Path());
  EXPECT_EQ(journal.Recovery().damagedBytes, 0);
  const std::vector<PendingFrame> pending = Drain(journal);
  EXPECT_EQ(FramesOf(pending), Frames(56, 71));
  EXPECT_EQ(pending.front().station, kAway);
  EXPECT_EQ(pending[5].station, kHome);
  EXPECT_EQ(pending.back().station, kAway);
}

TEST(ForwardJournal, ASecondProgramIsRefused) {
  TempDir dir;
  {
    ForwardJournal first = Opened(dir.Path());
    auto second = ForwardJournal::Open(dir.Path());
    ASSERT_TRUE(std::holds_alternative<JournalProblem>(second));
    EXPECT_TRUE(std::get<JournalProblem>(second).HeldByAnotherProgram());
    EXPECT_EQ(std::get<JournalProblem>(second).path, dir.File("queue.lock"));
    EXPECT_EQ(std::get<JournalProblem>(second).error.description, "in use by another program");
  }
  EXPECT_TRUE(std::holds_alternative<ForwardJournal>(ForwardJournal::Open(dir.Path())));
}

TEST(ForwardJournal, RefusesASymbolicLinkInPlaceOfItsFiles) {
  for (const char* name : {"queue.journal", "queue.lock", "dropped.txt"}) {
    TempDir dir;
    const std::string folder = dir.File("forward");
    std::filesystem::create_directories(folder);
    WriteFile(dir.File("elsewhere"), "keep");
    std::filesystem::create_symlink(dir.File("elsewhere"), folder + "/" + name);
    auto opened = ForwardJournal::Open(folder);
    ASSERT_TRUE(std::holds_alternative<JournalProblem>(opened)) << name;
    EXPECT_EQ(std::get<JournalProblem>(opened).path, folder + "/" + name);
    EXPECT_FALSE(std::get<JournalProblem>(opened).HeldByAnotherProgram());
    EXPECT_EQ(ReadFile(dir.File("elsewhere")), "keep");
  }
}

TEST(ForwardJournal, RefusesFramesItCannotKeepAndQueuesNoneOfThem) {
  TempDir dir;
  {
    ForwardJournal journal = Opened(dir.Path());
    const auto refused = [&](const SidsStation& station, std::vector<ForwardedFrame> frames) {
      const auto appended = journal.Append(station, frames);
      return std::holds_alternative<IoError>(appended) &&
             std::get<IoError>(appended).number == EINVAL;
    };
    EXPECT_TRUE(refused(kHome, {Frame(1), ForwardedFrame{"t", std::vector<std::uint8_t>(65537)}}));
    EXPECT_TRUE(refused(kHome, {Frame(1), ForwardedFrame{std::string(65, '1'), {0x01}}}));
    EXPECT_TRUE(refused(SidsStation{std::string(256, 'A'), 0, 0, 1}, {Frame(1)}));
    EXPECT_EQ(journal.PendingCount(), 0u);
    EXPECT_EQ(journal.FileBytes(), 0);
    // The longest of each is kept.
    Append(journal, SidsStation{std::string(255, 'A'), 0, 0, 1},
           {ForwardedFrame{std::string(64, '1'), std::vector<std::uint8_t>(65536, 0xC0)}});
  }
  ForwardJournal journal = Opened(dir.Path());
  const PendingFrame longest = Oldest(journal);
  EXPECT_EQ(longest.station.callsign, std::string(255, 'A'));
  EXPECT_EQ(longest.frame.time, std::string(64, '1'));
  EXPECT_EQ(longest.frame.ax25, std::vector<std::uint8_t>(65536, 0xC0));
}

}  // namespace
}  // namespace morvik::testing
