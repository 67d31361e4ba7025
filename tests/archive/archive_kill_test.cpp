// A kill at any moment during an import: a child process imports a large capture and is killed
// (SIGKILL) at random points; each time the archive opens undamaged with every batch whose
// commit was reported, and importing again completes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "archive/file_import.h"
#include "archive/sqlite_database.h"
#include "archive_fixture.h"

namespace morvik::testing {
namespace {

constexpr int kFrames = 40'000;
constexpr std::size_t kBatch = 1'000;
constexpr std::int64_t kT0 = 1'773'483'667'000;

std::string StampOf(int i) {
  return IsoReceptionTime(kT0 + i * 3'000).substr(0, 19).replace(10, 1, " ") + ".000";
}

// Imports path into the archive and writes the receptions committed after every commit to the
// pipe; never returns.
[[noreturn]] void ImportInChild(const std::string& archivePath, const std::string& path, int pipe) {
  ArchiveOptions options;
  options.path = archivePath;
  auto opening = Archive::Open(options);
  if (!opening.archive || opening.archive->ReadOnly()) _exit(2);
  QuietProgress progress;
  ArchiveImportOptions import;
  import.batchReceptions = kBatch;
  import.committed = [pipe](std::int64_t receptions) {
    if (::write(pipe, &receptions, sizeof receptions) != sizeof receptions) _exit(3);
};
const auto report = ImportFile(*opening.archive, path, import, progress);
_exit(report.Complete() ? 0 : 4);
}  // namespace

TEST(ArchiveKill, AKilledImportLeavesEveryCommittedBatchAndIsCompletedByImportingAgain) {
  TempDir dir;
  const std::string archivePath = dir.File("archive.sqlite");
  const std::string capture = dir.File("year.kss");
  KissRecording recording;
  for (int i = 0; i < kFrames; ++i) {
    recording.Timestamp(StampOf(i)).Frame(TelemetryFrame().Raw(0, i).Raw(1, i / 7).Ax25());
  }
  recording.WriteTo(capture);

  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  for (int round = 0; round < 4; ++round) {
    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipes[0]);
      ImportInChild(archivePath, capture, pipes[1]);
    }
    ::close(pipes[1]);
    // Killed after some commits and a little more: between commits or inside a transaction.
    const int commits = round == 0 ? 0 : static_cast<int>(random() % 12);
    std::int64_t reported = 0;
    for (int seen = 0; seen < commits; ++seen) {
      std::int64_t receptions = 0;
      if (::read(pipes[0], &receptions, sizeof receptions) != sizeof receptions) break;
      reported = receptions;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::int64_t receptions = 0;
    while (::read(pipes[0], &receptions, sizeof receptions) == sizeof receptions) {
      reported = receptions;
    }
    ::close(pipes[0]);

    {
      auto opened = SqliteDatabase::Open(archivePath, SqliteDatabase::Access::kReadOnly);
      if (auto* database = std::get_if<SqliteDatabase>(&opened)) {
        auto check = std::get<SqliteStatement>(database->Prepare("PRAGMA integrity_check"));
        check.Next();
        EXPECT_EQ(check.Text(0), "ok") << "round " << round;
      }
    }
    auto opening = Archive::Open({.path = archivePath});
    ASSERT_TRUE(opening.archive) << opening.problem->text;
    EXPECT_TRUE(opening.notices.empty()) << opening.notices.front();
    // A prefix of the capture, at least as long as what was reported.
    const auto frames = FramesOf(*opening.archive);
    EXPECT_GE(static_cast<std::int64_t>(frames.size()), reported) << "round " << round;
    EXPECT_EQ(frames.size() % kBatch, 0u) << "round " << round;
    for (std::size_t i = 0; i < frames.size(); i += 997) {
      EXPECT_EQ(frames[i].ax25, TelemetryFrame().Raw(0, static_cast<int>(i)).Raw(1, i / 7).Ax25());
    }
  }

  auto opening = Archive::Open({.path = archivePath});
  ASSERT_TRUE(opening.archive);
  QuietProgress progress;
  const auto report = ImportFile(*opening.archive, capture, {}, progress);
  EXPECT_TRUE(report.Complete());
  const auto counts = Value(opening.archive->Counts());
  EXPECT_EQ(counts.frames, kFrames);
  EXPECT_EQ(counts.receptions, kFrames);
  EXPECT_TRUE(ImportFile(*opening.archive, capture, {}, progress).alreadyImported);
}

}  // namespace morvik::testing
}  // namespace morvik::testing
