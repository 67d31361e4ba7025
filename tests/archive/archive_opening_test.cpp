// Opening the archive: a new one, one of an older layout, one that is not ours or is damaged
// (renamed aside, never deleted or replaced), one of a newer program (left alone), two programs
// on one folder, and a full disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "archive/archive_schema.h"
#include "archive/sqlite_database.h"
#include "archive_fixture.h"
#include "io/exclusive_lock.h"
#include "support/full_disk.h"
#include "support/test_paths.h"

namespace morvik::testing {
namespace {

constexpr std::string_view kAside = "archive-damaged-20260314-092000.sqlite";

ArchiveOpening OpenWithNotices(const std::string& path, std::int64_t mostPages = 0) {
  ArchiveOptions options;
  options.path = path;
  options.utcSeconds = [] { return std::int64_t{1'773'480'000}; };  // 2026-03-14 09:20:00
  options.mostPages = mostPages;
  return Archive::Open(options);
}

SqliteDatabase OpenDatabase(const std::string& path) {
  auto opened = SqliteDatabase::Open(path, SqliteDatabase::Access::kReadWriteCreate);
  EXPECT_TRUE(std::holds_alternative<SqliteDatabase>(opened));
  return std::move(std::get<SqliteDatabase>(opened));
}

std::string IntegrityOf(const std::string& path) {
  auto opened = SqliteDatabase::Open(path, SqliteDatabase::Access::kReadOnly);
  auto& database = std::get<SqliteDatabase>(opened);
  auto check = std::get<SqliteStatement>(database.Prepare("PRAGMA integrity_check"));
  check.Next();
  return std::string(check.Text(0));
}

void AddBeacon(Archive& archive, const std::string& time, std::string_view station = "local") {
  const Bytes frame = BeaconFrame("M " + time);
  const Reception reception{frame, station, At(time), "capture.kss"};
  Value(archive.Add(std::span(&reception, 1)));
}

TEST(ArchiveOpening, StartsANewArchiveOfThePresentLayout) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  auto opening = OpenWithNotices(path);
  ASSERT_TRUE(opening.archive);
  EXPECT_TRUE(opening.notices.empty());
  EXPECT_FALSE(opening.archive->ReadOnly());
  AddBeacon(*opening.archive, "2026-03-14 10:00:00");
  opening.archive.reset();
  auto database = OpenDatabase(path);
  EXPECT_EQ(std::get<std::int64_t>(database.QueryInteger("PRAGMA user_version")),
            kArchiveSchemaVersion);
  EXPECT_EQ(std::get<std::int64_t>(database.QueryInteger("PRAGMA application_id")),
            kArchiveApplicationId);
  auto journal = std::get<SqliteStatement>(database.Prepare("PRAGMA journal_mode"));
  journal.Next();
  EXPECT_EQ(journal.Text(0), "wal");
}

TEST(ArchiveOpening, UpgradesAnArchiveOfTheFirstLayoutInPlace) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  {
    auto database = OpenDatabase(path);
    const std::string fixture = ReadFile(SourceDir() + "/tests/archive/archive_v1.sql");
    ASSERT_FALSE(database.Execute(fixture.c_str()));
  }
  auto opening = OpenWithNotices(path);
  ASSERT_TRUE(opening.archive) << opening.problem->text;
  EXPECT_TRUE(opening.notices.empty());
  Archive& archive = *opening.archive;
  const auto frames = FramesOf(archive);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].time, "2026-03-14T10:21:07.100Z");
  EXPECT_EQ(frames[0].spread, 900);
  EXPECT_EQ(frames[0].receptions,
            (std::vector<std::string>{"DL1ABC@2026-03-14T10:21:07.100Z@tcp://localhost:8001",
                                      "SatNOGS@2026-03-14T10:21:08.000Z~@/home/user/export.csv"}));
  const auto counts = Value(archive.Counts());
  EXPECT_EQ(counts.frames, 3);
  EXPECT_EQ(counts.receptions, 4);
  EXPECT_EQ(counts.stations, 2);
  const auto passes = Value(archive.Passes());
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0], (ArchivePass{1773483667100, 1773483669000, 2, 1, {"DL1ABC", "SatNOGS"}}));
  EXPECT_EQ(passes[1], (ArchivePass{1773485467000, 1773485467000, 1, 0, {"SatNOGS"}}));
  ContentDigest imported;
  for (std::size_t i = 0; i < 32; ++i) {
    imported.sha256[i] = static_cast<std::uint8_t>((i % 16) * 0x11);
  }
  imported.size = 123;
  EXPECT_TRUE(Value(archive.WasImported(imported)));
  // The digests were made under the new key: the same beacon merges with the old frame.
  const Bytes beacon = frames[0].ax25;
  const Reception later{beacon, "OK2XYZ", At("2026-03-14 10:21:09.000"), "friend.kss"};
  EXPECT_EQ(Value(archive.Add(std::span(&later, 1))).frames, 0);
  opening.archive.reset();
  EXPECT_EQ(IntegrityOf(path), "ok");
  auto database = OpenDatabase(path);
  EXPECT_EQ(std::get<std::int64_t>(database.QueryInteger("PRAGMA user_version")),
            kArchiveSchemaVersion);
}

// The second layout kept frames by id: upgraded, they are kept in time order, the frame imported
// last with the earliest time first, and new frames take ids after the highest.
TEST(ArchiveOpening, UpgradesAnArchiveOfTheSecondLayoutToFramesInTimeOrder) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  {
    auto database = OpenDatabase(path);
    const std::string fixture = ReadFile(SourceDir() + "/tests/archive/archive_v2.sql");
    ASSERT_FALSE(database.Execute(fixture.c_str()));
  }
  auto opening = OpenWithNotices(path);
  ASSERT_TRUE(opening.archive) << opening.problem->text;
  EXPECT_TRUE(opening.notices.empty());
  Archive& archive = *opening.archive;
  std::vector<std::int64_t> ids;
  ASSERT_FALSE(archive.ForEachFrame(INT64_MIN, INT64_MAX, [&](const ArchivedFrame& frame) {
    ids.push_back(frame.id);
    return true;
  }));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 1, 2, 3}));
  const auto frames = FramesOf(archive);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].receptions,
            std::vector<std::string>{"OK2XYZ@2026-03-14T10:20:00.250Z@friend.kss"});
  EXPECT_EQ(frames[1].time, "2026-03-14T10:21:07.100Z");
  EXPECT_EQ(frames[1].spread, 900);
  EXPECT_EQ(frames[1].receptions,
            (std::vector<std::string>{"DL1ABC@2026-03-14T10:21:07.100Z@tcp://localhost:8001",
                                      "SatNOGS@2026-03-14T10:21:08.000Z~@/home/user/export.csv"}));
  EXPECT_EQ(Value(archive.Counts()).frames, 4);
  EXPECT_EQ(Value(archive.Passes()),
            (std::vector<ArchivePass>{
                {1773483600250, 1773483669000, 3, 2, {"DL1ABC", "OK2XYZ", "SatNOGS"}},
                {1773485467000, 1773485467000, 1, 0, {"SatNOGS"}}}));
  // The digests of the old key still find the frames: the beacon merges, a new frame is number 5.
  const Reception later{frames[1].ax25, "OK2XYZ", At("2026-03-14 10:21:09.000"), "friend.kss"};
  EXPECT_EQ(Value(archive.Add(std::span(&later, 1))).frames, 0);
  const Bytes other = BeaconFrame("M later");
  const Reception fresh{other, "local", At("2026-03-14 10:21:30.000"), "capture.kss"};
  EXPECT_EQ(Value(archive.Add(std::span(&fresh, 1))).frames, 1);
  ids.clear();
  ASSERT_FALSE(archive.ForEachFrame(INT64_MIN, INT64_MAX, [&](const ArchivedFrame& frame) {
    ids.push_back(frame.id);
    return true;
  }));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 1, 2, 5, 3}));
  opening.archive.reset();
  EXPECT_EQ(IntegrityOf(path), "ok");
  auto database = OpenDatabase(path);
  EXPECT_EQ(std::get<std::int64_t>(database.QueryInteger("PRAGMA user_version")),
            kArchiveSchemaVersion);
}

struct Unusable {
  std::string name;
  std::function<void(const std::string& path)> make;
  std::string reason;
};

void WriteForeignDatabase(const std::string& path) {
  auto database = OpenDatabase(path);
  ASSERT_FALSE(
      database.Execute("CREATE TABLE contacts(call TEXT); INSERT INTO contacts "
                       "VALUES ('DL1ABC')"));
}

void AddFrames(Archive& archive) {
  std::vector<Bytes> frames;
  std::vector<Reception> receptions;
  for (int i = 0; i < 2000; ++i) frames.push_back(TelemetryFrame().Raw(0, i).Ax25());
  for (int i = 0; i < 2000; ++i) {
    receptions.push_back(
        {frames[static_cast<std::size_t>(i)], "local", {1773483667000 + i * 1000, true}, "x"});
  }
  Value(archive.Add(receptions));
}

// Pages after the first few overwritten; from pageFrom of the pages on when it is given. The
// bytes overwritten: [first, second).
std::pair<std::size_t, std::size_t> DamagePages(const std::string& path,
                                                std::optional<double> pageFrom = std::nullopt) {
  constexpr std::size_t kPage = 32768;
  std::string bytes = ReadFile(path);
  EXPECT_GT(bytes.size(), 6u * kPage);
  const std::size_t first =
      pageFrom ? static_cast<std::size_t>(static_cast<double>(bytes.size() / kPage) * *pageFrom)
               : 3;
  const std::pair<std::size_t, std::size_t> damaged{first * kPage + 100, (first + 2) * kPage};
  for (std::size_t i = damaged.first; i < damaged.second && i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7);
  WriteFile(path, bytes);
  return damaged;
}

void WriteDamagedArchive(const std::string& path) {
  AddFrames(*OpenArchiveAt(path));
  DamagePages(path);
}

// As the program opens it: the check only after an unclean end.
ArchiveOpening OpenCheckingAfterUncleanEnd(const std::string& path) {
  ArchiveOptions options;
  options.path = path;
  options.checkWhenOpened = false;
  options.utcSeconds = [] { return std::int64_t{1'773'480'000}; };
  return Archive::Open(options);
}

// A writer killed before it ended, with its frames committed.
void WriteArchiveAndDie(const std::string& path) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opening = OpenCheckingAfterUncleanEnd(path);
    if (!opening.archive) _exit(2);
    AddFrames(*opening.archive);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // What the killed writer's WAL holds goes into the file, as a later opening takes it in.
  auto database = OpenDatabase(path);
  ASSERT_FALSE(database.Execute("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// A writer that did not end cleanly makes the next opening check the archive: damaged, it is
// renamed aside. After a clean end the archive is opened without reading it through; damage found
// in use is said and the next opening checks it.
TEST(ArchiveOpening, ChecksTheArchiveAfterAnUncleanEnd) {
  {
    TempDir dir;
    const std::string path = dir.File("archive.sqlite");
    WriteArchiveAndDie(path);
    DamagePages(path, 0.5);
    const std::string before = ReadFile(path);
    auto opening = OpenCheckingAfterUncleanEnd(path);
    ASSERT_TRUE(opening.archive);
    ASSERT_EQ(opening.notices.size(), 1u);
    EXPECT_EQ(
        opening.notices[0].rfind("the archive archive.sqlite was not usable (its check failed", 0),
        0u)
        << opening.notices[0];
    EXPECT_EQ(ReadFile(dir.File(std::string(kAside))), before);
  }
  {
    TempDir dir;
    const std::string path = dir.File("archive.sqlite");
    AddFrames(*OpenArchiveAt(path));
    // Pages of the frames, which reading them meets.
    const auto [from, to] = DamagePages(path, 0.5);
    const std::string damaged = ReadFile(path).substr(from, to - from);
    {
      auto opening = OpenCheckingAfterUncleanEnd(path);
      ASSERT_TRUE(opening.archive);
      EXPECT_TRUE(opening.notices.empty());
      const auto problem = opening.archive->ForEachFrame(INT64_MIN, INT64_MAX,
                                                         [](const ArchivedFrame&) { return true; });
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->kind, ArchiveProblem::Kind::kDamaged);
    }
    auto again = OpenCheckingAfterUncleanEnd(path);
    ASSERT_TRUE(again.archive);
    ASSERT_EQ(again.notices.size(), 1u);
    EXPECT_NE(again.notices[0].find("its check failed"), std::string::npos) << again.notices[0];
    // Only the mark of the writer's opening went into it: the damaged pages are as they were.
    EXPECT_TRUE(ReadFile(dir.File(std::string(kAside))).substr(from, to - from) == damaged);
    EXPECT_TRUE(FramesOf(*again.archive).empty());
  }
}

TEST(ArchiveOpening, RenamesAsideWhatIsNotAnArchiveOfOursAndStartsANewOne) {
  const Unusable cases[] = {
      {"NotADatabase", [](const std::string& path) { WriteFile(path, "hello, world\n"); },
       "it is not an SQLite database"},
      {"ShortFile", [](const std::string& path) { WriteFile(path, "SQLite"); },
       "it is not an SQLite database"},
      {"AnotherApplications", WriteForeignDatabase, "it is the database of another application"},
      {"Damaged", WriteDamagedArchive, "its check failed"},
      {"AFolder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "it is not a regular file"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.File("archive.sqlite");
    c.make(path);
    const bool folder = std::filesystem::is_directory(path);
    const std::string before = folder ? "" : ReadFile(path);
    auto opening = OpenWithNotices(path);
    ASSERT_TRUE(opening.archive) << c.name << ": " << opening.problem->text;
    ASSERT_EQ(opening.notices.size(), 1u) << c.name;
    EXPECT_EQ(opening.notices[0].rfind("the archive archive.sqlite was not usable (" + c.reason, 0),
              0u)
        << c.name << ": " << opening.notices[0];
    EXPECT_NE(opening.notices[0].find(std::string("renamed to ") + std::string(kAside) +
                                      " and a new archive was started"),
              std::string::npos)
        << opening.notices[0];
    const std::string aside = dir.File(std::string(kAside));
    if (folder) {
      EXPECT_TRUE(std::filesystem::is_directory(aside)) << c.name;
    } else {
      EXPECT_EQ(ReadFile(aside), before) << c.name;
    }
    AddBeacon(*opening.archive, "2026-03-14 10:00:00");
    EXPECT_EQ(Value(opening.archive->Counts()).frames, 1) << c.name;
  }
}

TEST(ArchiveOpening, NeverReplacesAnArchiveRenamedAsideBefore) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  WriteFile(dir.File(std::string(kAside)), "the first one");
  WriteFile(path, "the second one");
  WriteFile(path + "-wal", "its journal");
  auto opening = OpenWithNotices(path);
  ASSERT_TRUE(opening.archive);
  EXPECT_EQ(ReadFile(dir.File(std::string(kAside))), "the first one");
  EXPECT_EQ(ReadFile(dir.File("archive-damaged-20260314-092000-2.sqlite")), "the second one");
  // The journal of the old file goes with it and never into the new archive.
  EXPECT_EQ(ReadFile(dir.File("archive-damaged-20260314-092000-2.sqlite-wal")), "its journal");
  EXPECT_TRUE(FramesOf(*opening.archive).empty());
}

TEST(ArchiveOpening, LeavesTheArchiveOfANewerProgramAlone) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  {
    auto archive = OpenArchiveAt(path);
    AddBeacon(*archive, "2026-03-14 10:00:00");
  }
  {
    auto database = OpenDatabase(path);
    ASSERT_FALSE(database.Execute("PRAGMA user_version = 4"));
  }
  const std::string before = ReadFile(path);
  auto opening = OpenWithNotices(path);
  EXPECT_FALSE(opening.archive);
  ASSERT_TRUE(opening.problem);
  EXPECT_EQ(opening.problem->kind, ArchiveProblem::Kind::kNewerVersion);
  EXPECT_EQ(opening.problem->text,
            "the archive archive.sqlite was written by a newer version of the program (its layout "
            "is version 4, this program knows up to 3): it is left as it is and not used");
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_FALSE(std::filesystem::exists(dir.File(std::string(kAside))));
}

TEST(ArchiveOpening, TheSecondProgramReadsAndIsToldSo) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  auto writer = OpenWithNotices(path);
  ASSERT_TRUE(writer.archive);
  AddBeacon(*writer.archive, "2026-03-14 10:00:00");
  auto reader = OpenWithNotices(path);
  ASSERT_TRUE(reader.archive);
  EXPECT_TRUE(reader.archive->ReadOnly());
  EXPECT_EQ(reader.notices,
            std::vector<std::string>{"the archive archive.sqlite is written by another program on "
                                     "this folder: it is only read here"});
  // The reader sees what the writer commits, and the passes the writer has not redone yet.
  AddBeacon(*writer.archive, "2026-03-14 10:00:30", "OK2XYZ");
  AddBeacon(*writer.archive, "2026-03-14 11:00:00");
  EXPECT_EQ(FramesOf(*reader.archive), FramesOf(*writer.archive));
  const auto readerPasses = Value(reader.archive->Passes());
  EXPECT_EQ(readerPasses.size(), 2u);
  EXPECT_EQ(readerPasses, Value(writer.archive->Passes()));
  const Bytes frame = BeaconFrame("M x");
  const Reception reception{frame, "local", At("2026-03-14 10:00:00"), "x"};
  const auto refused = reader.archive->Add(std::span(&reception, 1));
  ASSERT_TRUE(std::holds_alternative<ArchiveProblem>(refused));
  EXPECT_EQ(std::get<ArchiveProblem>(refused).kind, ArchiveProblem::Kind::kReadOnly);
  // Once the writer is gone, the next program writes.
  writer.archive.reset();
  reader.archive.reset();
  auto next = OpenWithNotices(path);
  ASSERT_TRUE(next.archive);
  EXPECT_FALSE(next.archive->ReadOnly());
  EXPECT_EQ(Value(next.archive->Counts()).frames, 3);
}

TEST(ArchiveOpening, AReaderWithoutAnArchiveIsToldThereIsNone) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  // Another program holds the lock before there is any archive.
  auto lock = ExclusiveLock::TakeFile(path + ".lock");
  ASSERT_TRUE(std::holds_alternative<ExclusiveLock>(lock));
  auto opening = OpenWithNotices(path);
  EXPECT_FALSE(opening.archive);
  ASSERT_TRUE(opening.problem);
  EXPECT_EQ(opening.problem->kind, ArchiveProblem::Kind::kNoArchive);
}

TEST(ArchiveOpening, AFullDiskIsSaidAndKeepsWhatWasCommitted) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  auto opening = OpenWithNotices(path, 16);
  ASSERT_TRUE(opening.archive);
  std::int64_t kept = 0;
  std::optional<ArchiveProblem> full;
  for (int batch = 0; batch < 200 && !full; ++batch) {
    std::vector<Bytes> frames;
    std::vector<Reception> receptions;
    for (int i = 0; i < 100; ++i) frames.push_back(TelemetryFrame().Raw(0, batch * 100 + i).Ax25());
    for (int i = 0; i < 100; ++i) {
      receptions.push_back({frames[static_cast<std::size_t>(i)],
                            "local",
                            {1773483667000 + (batch * 100 + i) * 1000, true},
                            "x"});
    }
    auto added = opening.archive->Add(receptions);
    if (auto* problem = std::get_if<ArchiveProblem>(&added)) {
      full = *problem;
    } else {
      kept += std::get<ArchiveAdded>(added).frames;
    }
  }
  ASSERT_TRUE(full);
  EXPECT_EQ(full->kind, ArchiveProblem::Kind::kDiskFull);
  EXPECT_EQ(full->text,
            "the archive archive.sqlite cannot be written: the disk is full; everything archived "
            "before is kept");
  EXPECT_GT(kept, 0);
  EXPECT_EQ(Value(opening.archive->Counts()).frames, kept);
  opening.archive.reset();
  EXPECT_EQ(IntegrityOf(path), "ok");
  auto again = OpenWithNotices(path);
  ASSERT_TRUE(again.archive);
  EXPECT_EQ(static_cast<std::int64_t>(FramesOf(*again.archive).size()), kept);
}

// A write-ahead log that cannot grow (a file size limit, as a full disk or a quota refuses it) is
// a full disk too, and the archive keeps what it held.
TEST(ArchiveOpening, ALogThatCannotGrowIsAFullDisk) {
  TempDir dir;
  const std::string path = dir.File("archive.sqlite");
  auto archive = OpenArchiveAt(path);
  AddFrames(*archive);
  std::vector<Bytes> frames;
  std::vector<Reception> receptions;
  for (int i = 0; i < 20'000; ++i) frames.push_back(TelemetryFrame().Raw(0, i).Raw(7, 1).Ax25());
  for (int i = 0; i < 20'000; ++i) {
    receptions.push_back(
        {frames[static_cast<std::size_t>(i)], "local", {1783483667000 + i * 1000, true}, "x"});
  }
  std::variant<ArchiveAdded, ArchiveProblem> added;
  {
    FullDiskAfter full(std::filesystem::file_size(path) + 200'000);
    added = archive->Add(receptions);
  }
  ASSERT_TRUE(std::holds_alternative<ArchiveProblem>(added));
  EXPECT_EQ(std::get<ArchiveProblem>(added).kind, ArchiveProblem::Kind::kDiskFull);
  EXPECT_EQ(std::get<ArchiveProblem>(added).text,
            "the archive archive.sqlite cannot be written: the disk is full; everything archived "
            "before is kept");
  EXPECT_EQ(Value(archive->Counts()).frames, 2000);
  EXPECT_EQ(Value(archive->Add(receptions)).frames, 20'000);
}

}  // namespace
}  // namespace morvik::testing
