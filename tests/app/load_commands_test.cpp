// The load commands as far as the files they write: bad_lines.txt of "Open SatNOGS CSV".
#include "app/load_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

struct BadLinesCase {
  const char* label;
  // Puts something in the way of bad_lines.txt in folder; returns the program folder to use.
  std::string (*arrange)(const TempDir& folder);
  std::string reason;
};

// bad_lines.txt cannot even be begun.
std::string ProgramFolderIsAFile(const TempDir& folder) {
  WriteFile(folder.File("home"), "not a folder");
  return folder.File("home");
}

// bad_lines.txt is written to its end but cannot take its name.
std::string BadLinesIsAFolder(const TempDir& folder) {
  fs::create_directories(folder.File("home/bad_lines.txt"));
  return folder.File("home");
}

class UnwritableBadLinesTest : public ::testing::TestWithParam<BadLinesCase> {};

TEST_P(UnwritableBadLinesTest, AreStillCountedAndTheStatusLineSaysWhy) {
  TempDir folder;
  const std::string home = GetParam().arrange(folder);
  const std::string input = folder.File("pass.csv");
  WriteFile(input, SatnogsLine("2026-03-14 10:21:09", BeaconFrame("Morvik-1 beacon")) +
                       SatnogsLine("2026-03-14 10:21:08", Ax25Header("APRS", "DL1ABC")) +
                       SatnogsLine("2026-03-14 10:21:07", TelemetryFrame().Ax25()));
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Session session({messages, events, dialogs}, ProgramPaths{home}, '.');
  session.StartUp();
  dialogs.Choose({input});

  EXPECT_EQ(session.LoadSatnogsFiles(), FilesWritten::kNotAll);

  const WindowModel& window = session.Window();
  EXPECT_EQ(window.statusLine,
            "cannot write " + ProgramPaths{home}.BadLinesTxt() + ": " + GetParam().reason);
  EXPECT_EQ(window.badLinesLabel, "bad lines: 1/3  (33%)");
  EXPECT_EQ(session.State().decoder.Records().RecordCount(), 1);
  EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, UnwritableBadLinesTest,
    ::testing::Values(BadLinesCase{"ProgramFolderIsAFile", ProgramFolderIsAFile, "Not a directory"},
                      BadLinesCase{"BadLinesIsAFolder", BadLinesIsAFolder, "Is a directory"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BadLinesTest, WrittenBadLinesLeaveTheStatusLineOfTheLoad) {
  TestSession session;
  TempDir inputs;
  const std::string input = inputs.File("pass.csv");
  WriteFile(input, SatnogsLine("2026-03-14 10:21:08", Ax25Header("APRS", "DL1ABC")));
  session.dialogs.Choose({input});

  EXPECT_EQ(session->LoadSatnogsFiles(), FilesWritten::kAll);

  EXPECT_EQ(session.State().presenter.Window().statusLine,
            "pass.csv loaded: 0 records, 0 beacon lines, 0 files announced");
  EXPECT_NE(ReadFile(session.home.File("bad_lines.txt")), "");
}

// A stamp holds for the frames after it in its own file only; the counts of the StatusLine take
// the singular for one.
TEST(KissLoadTest, AFileWithoutStampsTakesNoTimeFromTheFileBefore) {
  TestSession session;
  TempDir inputs;
  KissRecording()
      .Timestamp("2026-03-14 10:21:00")
      .Frame(TelemetryFrame().Ax25())
      .Frame(BeaconFrame("Morvik-1 beacon"))
      .WriteTo(inputs.File("a.kss"));
  KissRecording().Frame(TelemetryFrame().Ax25()).WriteTo(inputs.File("b.kss"));
  session.dialogs.Choose({inputs.File("a.kss"), inputs.File("b.kss")});
  session->LoadKissFiles();

  const RecordStore& records = session.State().decoder.Records();
  ASSERT_EQ(records.RecordCount(), 2);
  EXPECT_EQ(records.Timestamp(1), "2026-03-14 10:21:00");
  EXPECT_EQ(records.Timestamp(2), "");
  EXPECT_EQ(session.State().presenter.Window().statusLine,
            "2 files loaded: 2 records, 1 beacon line, 0 files announced");

  // A KISS load keeps the beacon log: its line is still counted.
  session.dialogs.Choose({inputs.File("b.kss")});
  session->LoadKissFiles();
  EXPECT_EQ(session.State().presenter.Window().statusLine,
            "b.kss loaded: 1 record, 1 beacon line, 0 files announced");
}

}  // namespace
}  // namespace morvik::testing
