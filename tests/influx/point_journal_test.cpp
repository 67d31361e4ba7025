// The live push's queue on disk: what it keeps across a restart, a torn or damaged journal, the
// bound, the batches a write takes, the rewrite and the lock. No server is needed.
#include "influx/point_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

// Lines of points first to last, one a millisecond apart.
std::string Points(int first, int last) {
  std::string lines;
  for (int i = first; i <= last; ++i) {
    lines += "telemetry,satellite=Morvik-1,station=local uptime=" + std::to_string(i) + " " +
             std::to_string(1773483660000 + i) + "\n";
  }
  return lines;
}

PointJournal Opened(const std::string& folder, const PointJournalLimits& limits = {}) {
  auto opened = PointJournal::Open(folder, limits);
  if (auto* problem = std::get_if<PointJournalProblem>(&opened)) {
    ADD_FAILURE() << problem->path << ": " << problem->error.description;
    std::abort();
  }
  return std::move(std::get<PointJournal>(opened));
}

std::int64_t Append(PointJournal& journal, const std::string& lines) {
  const auto appended = journal.Append(lines);
  if (const auto* error = std::get_if<IoError>(&appended)) {
    ADD_FAILURE() << error->description;
    return -1;
  }
  return std::get<std::int64_t>(appended);
}

PointBatch Oldest(const PointJournal& journal, std::int64_t most = 5000) {
  auto oldest = journal.Oldest(most);
  if (auto* error = std::get_if<IoError>(&oldest)) {
    ADD_FAILURE() << error->description;
    return {};
  }
  return std::get<PointBatch>(oldest);
}

// Every pending point, taken and marked sent batch by batch.
std::string Drain(PointJournal& journal) {
  std::string lines;
  while (journal.PendingPoints() > 0) {
    const PointBatch batch = Oldest(journal);
    lines += batch.lines;
    const PointsMarked marked = journal.MarkSent(batch.lastSequence);
    EXPECT_EQ(marked.points, batch.points);
    EXPECT_FALSE(marked.problem);
  }
  return lines;
}

TEST(PointJournal, KeepsThePointsInOrderAcrossARestartAndForgetsTheOnesSentOrDropped) {
  TempDir dir;
  const std::string folder = dir.File("influx");
  {
    PointJournal journal = Opened(folder);
    EXPECT_EQ(journal.Recovery().restored, 0);
    EXPECT_EQ(Append(journal, Points(1, 2)), 0);
    EXPECT_EQ(Append(journal, Points(3, 3)), 0);
    EXPECT_EQ(Append(journal, Points(4, 6)), 0);
    EXPECT_EQ(journal.PendingPoints(), 6);
    const PointBatch first = Oldest(journal, 2);
    EXPECT_EQ(first.lines, Points(1, 2));
    EXPECT_EQ(journal.MarkSent(first.lastSequence).points, 2);
    EXPECT_EQ(journal.MarkDropped(Oldest(journal, 1).lastSequence, "400 Bad Request").points, 1);
    // Batches no longer pending stay as they are.
    EXPECT_EQ(journal.MarkSent(first.lastSequence).points, 0);
  }
  PointJournal journal = Opened(folder);
  EXPECT_EQ(journal.Recovery().restored, 3);
  EXPECT_EQ(journal.Recovery().tornTailBytes, 0);
  EXPECT_EQ(journal.Recovery().damagedBytes, 0);
  EXPECT_EQ(Drain(journal), Points(4, 6));
  // Nothing pending: the journal is emptied.
  EXPECT_EQ(journal.FileBytes(), 0);
  EXPECT_EQ(fs::file_size(journal.JournalPath()), 0u);
}

// A write takes whole batches of the journal up to the most points it may carry; the first one
// whatever its size.
TEST(PointJournal, TheOldestBatchesGoTogetherUpToTheMost) {
  TempDir dir;
  PointJournal journal = Opened(dir.Path());
  Append(journal, Points(1, 3));
  Append(journal, Points(4, 5));
  Append(journal, Points(6, 9));
  EXPECT_EQ(Oldest(journal, 5).lines, Points(1, 5));
  EXPECT_EQ(Oldest(journal, 4).lines, Points(1, 3));
  EXPECT_EQ(Oldest(journal, 1).points, 3);
  EXPECT_EQ(Oldest(journal, 100).points, 9);
  EXPECT_EQ(Oldest(journal, 100).lines, Points(1, 9));
}

// A crash while a record was being written leaves part of it: cut at every byte of the last
// record, the journal is read back up to the record before it, and grows again from there.
TEST(PointJournal, ATornTailIsCutAtEveryByte) {
  TempDir dir;
  std::uintmax_t before = 0;
  std::uintmax_t after = 0;
  std::string path;
  {
    PointJournal journal = Opened(dir.File("whole"));
    Append(journal, Points(1, 2));
    before = journal.FileBytes();
    Append(journal, Points(3, 4));
    after = journal.FileBytes();
    path = journal.JournalPath();
  }
  for (std::uintmax_t cut = before; cut < after; ++cut) {
    SCOPED_TRACE(cut);
    const std::string folder = dir.File("cut" + std::to_string(cut));
    fs::create_directories(folder);
    fs::copy_file(path, folder + "/points.journal");
    fs::resize_file(folder + "/points.journal", cut);
    {
      PointJournal journal = Opened(folder);
      EXPECT_EQ(journal.Recovery().restored, 2);
      EXPECT_EQ(journal.Recovery().tornTailBytes, static_cast<std::int64_t>(cut - before));
      Append(journal, Points(5, 5));
    }
    PointJournal journal = Opened(folder);
    EXPECT_EQ(Drain(journal), Points(1, 2) + Points(5, 5));
  }
}

TEST(PointJournal, ADamagedRecordIsSkippedAndTheRestKept) {
  TempDir dir;
  std::string path;
  std::uintmax_t firstEnd = 0;
  {
    PointJournal journal = Opened(dir.Path());
    Append(journal, Points(1, 2));
    firstEnd = journal.FileBytes();
    Append(journal, Points(3, 4));
    path = journal.JournalPath();
  }
  std::string bytes = ReadFile(path);
  bytes[firstEnd / 2] ^= 0x20;  // within the lines of the first batch
  WriteFile(path, bytes);
  {
    PointJournal journal = Opened(dir.Path());
    EXPECT_EQ(journal.Recovery().restored, 2);
    EXPECT_EQ(journal.Recovery().damagedBytes, static_cast<std::int64_t>(firstEnd));
    EXPECT_EQ(Oldest(journal).lines, Points(3, 4));
  }
  // The damage was rewritten away.
  PointJournal journal = Opened(dir.Path());
  EXPECT_EQ(journal.Recovery().damagedBytes, 0);
  EXPECT_EQ(Drain(journal), Points(3, 4));
}

TEST(PointJournal, ABoundDropsTheOldestBatchesAlsoWhenOpenedWithASmallerOne) {
  TempDir dir;
  {
    PointJournal journal = Opened(dir.Path(), {.most = 10});
    EXPECT_EQ(Append(journal, Points(1, 4)), 0);
    EXPECT_EQ(Append(journal, Points(5, 10)), 0);
    EXPECT_EQ(Append(journal, Points(11, 12)), 4);
    EXPECT_EQ(journal.PendingPoints(), 8);
  }
  {
    PointJournal journal = Opened(dir.Path(), {.most = 5});
    EXPECT_EQ(journal.Recovery().pushedOut, 6);
    EXPECT_EQ(journal.Recovery().restored, 2);
  }
  PointJournal journal = Opened(dir.Path());
  EXPECT_EQ(journal.Recovery().restored, 2);
  EXPECT_EQ(Drain(journal), Points(11, 12));
}

TEST(PointJournal, IsRewrittenWhenWhatWasSentOutweighsWhatWaits) {
  TempDir dir;
  {
    PointJournal journal = Opened(dir.Path(), {.rewriteAbove = 1000});
    for (int i = 1; i <= 60; ++i) Append(journal, Points(i, i));
    const std::int64_t grown = journal.FileBytes();
    EXPECT_EQ(journal.MarkSent(Oldest(journal, 50).lastSequence).points, 50);
    EXPECT_LT(journal.FileBytes(), grown / 2);
    EXPECT_FALSE(fs::exists(journal.JournalPath() + ".new"));
    EXPECT_EQ(journal.PendingPoints(), 10);
    Append(journal, Points(61, 61));
  }
  PointJournal journal = Opened(dir.Path());
  EXPECT_EQ(journal.Recovery().damagedBytes, 0);
  EXPECT_EQ(Drain(journal), Points(51, 61));
}

TEST(PointJournal, ASecondProgramIsRefused) {
  TempDir dir;
  {
    PointJournal first = Opened(dir.Path());
    auto second = PointJournal::Open(dir.Path());
    ASSERT_TRUE(std::holds_alternative<PointJournalProblem>(second));
    EXPECT_TRUE(std::get<PointJournalProblem>(second).HeldByAnotherProgram());
    EXPECT_EQ(std::get<PointJournalProblem>(second).path, dir.File("points.lock"));
  }
  EXPECT_TRUE(std::holds_alternative<PointJournal>(PointJournal::Open(dir.Path())));
}

TEST(PointJournal, RefusesASymbolicLinkInPlaceOfItsFiles) {
  for (const char* name : {"points.journal", "points.lock"}) {
    TempDir dir;
    WriteFile(dir.File("elsewhere"), "keep");
    fs::create_symlink(dir.File("elsewhere"), dir.File(name));
    auto opened = PointJournal::Open(dir.Path());
    ASSERT_TRUE(std::holds_alternative<PointJournalProblem>(opened)) << name;
    EXPECT_EQ(std::get<PointJournalProblem>(opened).path, dir.File(name));
    EXPECT_EQ(ReadFile(dir.File("elsewhere")), "keep");
  }
}

// Lines without a last line end and empty lines are taken as whole points; a point no record can
// hold is refused with the rest of its call.
TEST(PointJournal, TakesEveryLineOnceAndRefusesAPointTooLong) {
  TempDir dir;
  PointJournal journal = Opened(dir.Path());
  std::string lines = "\n" + Points(1, 2) + "\n" + Points(3, 3);
  lines.pop_back();
  EXPECT_EQ(Append(journal, lines), 0);
  EXPECT_EQ(Oldest(journal).lines, Points(1, 3));
  const auto refused = journal.Append(Points(4, 4) + std::string(1 << 17, 'x') + "\n");
  ASSERT_TRUE(std::holds_alternative<IoError>(refused));
  EXPECT_EQ(std::get<IoError>(refused).number, EINVAL);
  EXPECT_EQ(journal.PendingPoints(), 3);
  // A call of more lines than a record holds spans several.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += Points(10 + i, 10 + i);
  EXPECT_EQ(Append(journal, many), 0);
  EXPECT_EQ(Drain(journal), Points(1, 3) + many);
}

}  // namespace
}  // namespace morvik::testing
