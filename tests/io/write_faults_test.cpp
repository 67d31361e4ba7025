// Files written on a full disk: simulated with a file-size limit, which makes a write fail the way
// a full disk does. Nothing may be left under the final name, and what was there stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "io/output_file.h"
#include "support/frame_builder.h"
#include "support/full_disk.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFaultsTest, AFileThatCannotBeCompletedLeavesTheOldOneAndNoPiece) {
  TempDir folder;
  const std::string path = folder.File("out.bin");
  WriteFile(path, "the old content");
  {
    // The block ends before the folder is listed, so the OutputFile is already destroyed and a
    // piece it left behind would show.
    FullDiskAfter full(4096);
    OutputFile file(path);
    ASSERT_FALSE(file.Open());
    // The result of the write is not looked at here: a failure in it has to come out of Commit.
    file.Write(std::string(100000, 'x'));
    const auto error = file.Commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, EFBIG);
  }
  EXPECT_EQ(ReadFile(path), "the old content");
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"out.bin"});
}

TEST(WriteFaultsTest, AnExportOnAFullDiskSaysSoAndKeepsTheEarlierExport) {
  TestSession session;
  KissRecording recording;
  // The export of 200 records has to be larger than the 8192 bytes allowed below, or nothing would
  // fail.
  for (int i = 0; i < 200; ++i)
    recording.Timestamp("2026-03-14 10:21:07").Frame(TelemetryFrame().Raw(9, 8000 + i).Ax25());
  const std::string input = session.home.File("pass.kss");
  recording.WriteTo(input);
  session.LoadKiss({input});
  const std::string csv = session.home.File("pass.csv");
  session->WriteCsvExport();
  const std::string earlierExport = ReadFile(csv);
  {
    FullDiskAfter full(8192);
    session->WriteCsvExport();
  }
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            "cannot write " + csv + ": File too large");
  EXPECT_EQ(ReadFile(csv), earlierExport);
  // With the guard gone, the same session must write again, and its message must replace the
  // error.
  session->WriteCsvExport();  // room again
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine, csv + " has been written");
}

TEST(WriteFaultsTest, AReassembledFileOnAFullDiskSaysSoAndTheCheckStillRuns) {
  TestSession session;
  KissRecording recording;
  // 192 * 40 is 7680 bytes, above the limit of 4096, and makes the 40 segments that the label
  // below counts.
  for (const Bytes& frame : DownloadFrames(0x0A1F, "img/pic.jpg", Bytes(192 * 40, 0x41))) {
    recording.Frame(frame);
  }
  const std::string input = session.home.File("pass.kss");
  recording.WriteTo(input);
  session.LoadKiss({input});
  {
    FullDiskAfter full(4096);
    session->OpenCatalogueEntry(FileId{0x0A1F});
  }
  const std::string bin = InspectState(session).paths.FilesFolder() + "0A1F.bin";
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            "cannot write " + bin + ": File too large");
  // No earlier file stood here, so nothing at all may be found under the final name, nor any piece
  // beside it.
  EXPECT_FALSE(std::filesystem::exists(bin));
  EXPECT_EQ(InspectState(session).presenter.Window().downloads.segmentCountLabel,
            "40 segments ok 0 segments missing ");
  EXPECT_EQ(FilesIn(InspectState(session).paths.FilesFolder()), std::vector<std::string>{});
}

}  // namespace
}  // namespace morvik::testing
