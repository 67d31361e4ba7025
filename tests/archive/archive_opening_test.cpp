// Opening the archive: a new one, one of an older layout, one that is not ours or is damaged
// (renamed aside, never deleted or replaced), one of a newer program (left alone), two programs
// on one folder, and a full disk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "archive/archive_schema.h"
#include "archive/sqlite_database.h"
#include "archive_fixture.h"
#include "io/exclusive_lock.h"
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

void WriteDamagedArchive(const std::string& path) {
  {
    auto archive = OpenArchiveAt(path);
    std::vector<Bytes> frames;
    std::vector<Reception> receptions;
    for (int i = 0; i < 2000; ++i) frames.push_back(TelemetryFrame().Raw(0, i).Ax25());
    for (int i = 0; i < 2000; ++i) {
      receptions.push_back(
          {frames[static_cast<std::size_t>(i)], "local", {1773483667000 + i * 1000, true}, "x"});
    }
    Value(archive->Add(receptions));
  }
  // Pages of the frames' table overwritten in the middle of the file.
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 6u * 32768);
  for (std::size_t i = 3 * 32768 + 100; i < 5 * 32768; ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFile(path, bytes);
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
    ASSERT_FALSE(database.Execute("PRAGMA user_version = 3"));
  }
  const std::string before = ReadFile(path);
  auto opening = OpenWithNotices(path);
  EXPECT_FALSE(opening.archive);
  ASSERT_TRUE(opening.problem);
  EXPECT_EQ(opening.problem->kind, ArchiveProblem::Kind::kNewerVersion);
  EXPECT_EQ(opening.problem->text,
            "the archive archive.sqlite was written by a newer version of the program (its layout "
            "is version 3, this program knows up to 2): it is left as it is and not used");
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

}  // namespace
}  // namespace morvik::testing
