// Importing KISS captures, SatNOGS exports and SatNOGS JSON into the archive.
#include "archive/file_import.h"

#include <gtest/gtest.h>

#include "archive_fixture.h"

namespace morvik::testing {
namespace {

class FileImport : public ::testing::Test {
 protected:
  FileImportReport Import(const std::string& path, ArchiveImportOptions options = {}) {
    QuietProgress progress;
    return ImportFile(*archive, path, options, progress);
  }

  TempDir dir;
  std::unique_ptr<Archive> archive = OpenArchiveAt(dir.File("archive.sqlite"));
  Bytes beacon = BeaconFrame("Morvik-1 de QX9ZZ ok\r");
  Bytes telemetry = TelemetryFrame().Raw(0, 1234).Ax25();
  Bytes other = Concat({Ax25Header("CQ", "DL1ABC"), BytesOf(":EMhello")});
};

TEST_F(FileImport, TakesTheSatellitesFramesOfACaptureAtTheirStamps) {
  const std::string path = dir.File("pass.kss");
  KissRecording()
      .Frame(beacon)  // before any stamp: no time
      .Timestamp("2026-03-14 10:21:07")
      .Frame(telemetry)
      .Frame(other)
      .Timestamp("2026-03-14 10:21:09.500")
      .Frame(beacon)
      .WriteTo(path);
  const auto report = Import(path, {.ownStation = "OK2XYZ"});
  EXPECT_TRUE(report.Complete());
  EXPECT_EQ(report.kind, ArchiveFileKind::kKiss);
  EXPECT_EQ(report.frames, 2);
  EXPECT_EQ(report.otherFrames, 1);
  EXPECT_EQ(report.withoutTime, 1);
  EXPECT_EQ(report.added.frames, 2);
  EXPECT_EQ(report.added.receptions, 2);
  const auto frames = FramesOf(*archive);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].ax25, telemetry);
  EXPECT_EQ(frames[0].receptions,
            std::vector<std::string>{"OK2XYZ@2026-03-14T10:21:07.000Z~@" + path});
  EXPECT_EQ(frames[1].ax25, beacon);
  EXPECT_EQ(frames[1].time, "2026-03-14T10:21:09.500Z");
}

TEST_F(FileImport, AFileImportedTwiceAddsNothing) {
  const std::string path = dir.File("pass.kss");
  KissRecording().Timestamp("2026-03-14 10:21:07").Frame(telemetry).WriteTo(path);
  EXPECT_EQ(Import(path).added.frames, 1);
  const auto again = Import(path);
  EXPECT_TRUE(again.alreadyImported);
  EXPECT_EQ(again.added.receptions, 0);
  // The same bytes under another name are the same file.
  const std::string copy = dir.File("copy.kss");
  WriteFile(copy, ReadFile(path));
  EXPECT_TRUE(Import(copy).alreadyImported);
  EXPECT_EQ(Value(archive->Counts()).receptions, 1);
}

TEST_F(FileImport, StationsOfEachKindAndImportAs) {
  const std::string kiss = dir.File("mine.kss");
  KissRecording().Timestamp("2026-03-14 10:21:07.100").Frame(beacon).WriteTo(kiss);
  const std::string friendKiss = dir.File("friend.kss");
  KissRecording().Timestamp("2026-03-14 10:21:07.900").Frame(beacon).WriteTo(friendKiss);
  const std::string csv = dir.File("export.csv");
  WriteFile(csv, SatnogsLine("2026-03-14 10:21:08", beacon));
  const std::string json = dir.File("page.json");
  WriteFile(json, R"({"next": null, "previous": null, "results": [{"frame": ")" + HexText(beacon) +
                      R"(", "timestamp": "2026-03-14T10:21:09Z", "observer": "OK1AAA-JN79"},
                      {"frame": ")" +
                      HexText(beacon) +
                      R"(", "timestamp": "2026-03-14T10:21:10Z", "observer": null}]})");
  EXPECT_TRUE(Import(kiss, {.ownStation = "DL1ABC"}).Complete());
  EXPECT_TRUE(Import(friendKiss, {.station = "OK2XYZ"}).Complete());
  EXPECT_TRUE(Import(csv).Complete());
  const auto jsonReport = Import(json);
  EXPECT_EQ(jsonReport.kind, ArchiveFileKind::kSatnogsJson);
  EXPECT_TRUE(jsonReport.Complete());
  const auto frames = FramesOf(*archive);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].time, "2026-03-14T10:21:07.100Z");
  EXPECT_EQ(frames[0].receptions,
            (std::vector<std::string>{"DL1ABC@2026-03-14T10:21:07.100Z@" + kiss,
                                      "OK2XYZ@2026-03-14T10:21:07.900Z@" + friendKiss,
                                      "SatNOGS@2026-03-14T10:21:08.000Z~@" + csv,
                                      "OK1AAA-JN79@2026-03-14T10:21:09.000Z~@" + json,
                                      "SatNOGS@2026-03-14T10:21:10.000Z~@" + json}));
  EXPECT_EQ(Value(archive->Counts()).stations, 4);
}

TEST_F(FileImport, SatnogsExportTakesOnlyTheSatellitesLines) {
  const std::string csv = dir.File("export.csv");
  WriteFile(csv, SatnogsLine("2026-03-14 10:21:09", telemetry) +
                     SatnogsLine("2026-03-14 10:21:08", other) +
                     SatnogsLine("2026-03-14 10:21:07", beacon));
  const auto report = Import(csv);
  EXPECT_EQ(report.kind, ArchiveFileKind::kSatnogsCsv);
  EXPECT_EQ(report.frames, 2);
  EXPECT_EQ(report.otherFrames, 1);
  const auto frames = FramesOf(*archive);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].ax25, beacon);
  EXPECT_EQ(frames[1].ax25, telemetry);
}

TEST_F(FileImport, RefusedJsonLeavesNothingBehind) {
  const std::string json = dir.File("page.json");
  // Good results first, then a document that breaks off.
  WriteFile(json, R"({"results": [{"frame": ")" + HexText(beacon) +
                      R"(", "timestamp": "2026-03-14T10:21:09Z"}, {"frame": )");
  const auto report = Import(json);
  ASSERT_TRUE(report.refused);
  EXPECT_EQ(report.refused->rfind("nothing of it was imported: it is not JSON", 0), 0u)
      << *report.refused;
  EXPECT_FALSE(report.Complete());
  EXPECT_EQ(Value(archive->Counts()).frames, 0);
}

TEST_F(FileImport, JsonNotesSkippedResultsAndFramesOfOthers) {
  const std::string json = dir.File("page.json");
  WriteFile(json, "[{\"frame\": \"" + HexText(beacon) +
                      "\", \"timestamp\": \"2026-03-14T10:21:09Z\"}, {\"frame\": \"" +
                      HexText(other) +
                      "\", \"timestamp\": \"2026-03-14T10:21:09Z\"}, {\"frame\": \"zz\", "
                      "\"timestamp\": \"2026-03-14T10:21:09Z\"}]");
  const auto report = Import(json);
  EXPECT_TRUE(report.Complete());
  EXPECT_EQ(report.frames, 1);
  EXPECT_EQ(report.otherFrames, 1);
  EXPECT_EQ(report.notes,
            std::vector<std::string>{"1 result was skipped: result 3: its frame \"zz\" is not hex "
                                     "digits"});
}

TEST_F(FileImport, UnknownFilesAndMissingOnesAreSaidSo) {
  const std::string text = dir.File("notes.txt");
  WriteFile(text, "just some words\n");
  const auto unknown = Import(text);
  ASSERT_TRUE(unknown.refused);
  EXPECT_EQ(*unknown.refused,
            "it is neither a KISS capture, a SatNOGS export nor SatNOGS telemetry as JSON");
  const auto missing = Import(dir.File("none.kss"));
  ASSERT_EQ(missing.readProblems.size(), 1u);
  EXPECT_FALSE(missing.readProblems[0].opened);
}

// Batches of one reception: the frames made by earlier batches of the import are found in
// memory, and merge as if all came in one batch.
TEST_F(FileImport, BatchesMergeAsOneAddDoes) {
  const std::string path = dir.File("pass.kss");
  KissRecording recording;
  for (int i = 0; i < 30; ++i) {
    const int second = i * 2;
    recording.Timestamp("2026-03-14 10:21:" + std::string(second < 10 ? "0" : "") +
                        std::to_string(second));
    recording.Frame(i % 3 == 0 ? beacon : TelemetryFrame().Raw(0, i).Ax25());
  }
  recording.WriteTo(path);
  const auto report = Import(path, {.batchReceptions = 1});
  EXPECT_TRUE(report.Complete());
  TempDir other;
  auto whole = OpenArchiveAt(other.File("archive.sqlite"));
  QuietProgress progress;
  ImportFile(*whole, path, {}, progress);
  EXPECT_EQ(FramesOf(*archive), FramesOf(*whole));
  EXPECT_EQ(Value(archive->Passes()), Value(whole->Passes()));
}

// A merge removes the newest frame, whose id SQLite gives to the next one: the import follows
// the new frame under that id, not the removed one.
TEST_F(FileImport, AnIdGivenAgainAfterAMergeIsTheNewFrames) {
  const std::string path = dir.File("pass.kss");
  const Bytes other = BeaconFrame("Morvik-1 other\r");
  KissRecording()
      .Timestamp("2026-03-14 10:00:00")
      .Frame(beacon)
      .Timestamp("2026-03-14 10:00:16")
      .Frame(beacon)
      .Timestamp("2026-03-14 10:00:08")
      .Frame(beacon)
      .Timestamp("2026-03-14 10:01:40")
      .Frame(other)
      .Timestamp("2026-03-14 10:01:48")
      .Frame(other)
      .Timestamp("2026-03-14 10:01:56")
      .Frame(other)
      .WriteTo(path);
  EXPECT_TRUE(Import(path, {.batchReceptions = 1}).Complete());
  const auto frames = FramesOf(*archive);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].receptions.size(), 3u);
  EXPECT_EQ(frames[1].receptions.size(), 3u);
  EXPECT_EQ(frames[1].spread, 16000);
}

TEST(ArchiveKindOf, TellsTheKindsFromTheFirstBytes) {
  EXPECT_EQ(ArchiveKindOf("\xEF\xBB\xBF  {\"results\": []}"), ArchiveFileKind::kSatnogsJson);
  EXPECT_EQ(ArchiveKindOf("\n[]"), ArchiveFileKind::kSatnogsJson);
  EXPECT_EQ(ArchiveKindOf("\xC0\x00\xC0"), ArchiveFileKind::kKiss);
  EXPECT_EQ(ArchiveKindOf(SatnogsLine("2026-03-14 10:21:08", SatelliteHeader())),
            ArchiveFileKind::kSatnogsCsv);
  EXPECT_EQ(ArchiveKindOf("2026-03-14 10:21:08,-80.5\n"), std::nullopt);
}

}  // namespace
}  // namespace morvik::testing
