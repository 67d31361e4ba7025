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
  EXPECT_EQ(session.LoadSatnogsFiles({input}), FilesWritten::kNotAll);

  const WindowModel& window = session.Window();
  EXPECT_EQ(window.status.statusLine,
            "cannot write " + ProgramPaths{home}.BadLinesTxt() + ": " + GetParam().reason);
  EXPECT_EQ(window.dump.badLinesLabel, "bad lines: 1/3  (33%)");
  EXPECT_EQ(InspectState(session).decoder.Records().RecordCount(), 1);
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
  EXPECT_EQ(session->LoadSatnogsFiles({input}), FilesWritten::kAll);

  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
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
  session->LoadKissFiles({inputs.File("a.kss"), inputs.File("b.kss")});

  const RecordStore& records = InspectState(session).decoder.Records();
  ASSERT_EQ(records.RecordCount(), 2);
  EXPECT_EQ(records.Timestamp(1), "2026-03-14 10:21:00");
  EXPECT_EQ(records.Timestamp(2), "");
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            "2 files loaded: 2 records, 1 beacon line, 0 files announced");

  // A KISS load keeps the beacon log: its line is still counted.
  session->LoadKissFiles({inputs.File("b.kss")});
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            "b.kss loaded: 1 record, 1 beacon line, 0 files announced");
}

// Files each by its kind, as a drop on the window gives them: whatever order they come in, the KISS
// captures are one load, the SatNOGS exports another, each Continuum file is read last; what cannot
// be read or is of no known kind is named in a box, and the others are loaded all the same.
TEST(OpenFilesTest, EachFileIsLoadedByItsKindAndTheOthersAreNamed) {
  TestSession session;
  TempDir inputs;
  KissRecording().Frame(TelemetryFrame().Raw(6, 1).Ax25()).WriteTo(inputs.File("b.kss"));
  KissRecording().Frame(TelemetryFrame().Raw(6, 2).Ax25()).WriteTo(inputs.File("a.bin"));
  WriteFile(inputs.File("levels.txt"), "2026-03-14 10:21:07;-91\r\n2026-03-14 10:21:08;-90\r\n");
  WriteFile(inputs.File("notes.md"), "nothing of ours\n");
  std::filesystem::create_directory(inputs.File("folder"));

  EXPECT_EQ(
      session->OpenFiles({inputs.File("levels.txt"), inputs.File("b.kss"), inputs.File("notes.md"),
                          inputs.File("gone.kss"), inputs.File("folder"), inputs.File("a.bin")}),
      FilesWritten::kAll);

  const StoresView& stores = session->Stores();
  EXPECT_EQ(stores.InputFileList(),
            (std::vector<std::string>{inputs.File("a.bin"), inputs.File("b.kss")}));
  ASSERT_EQ(stores.RecordCount(), 2);
  EXPECT_EQ(stores.Record(1).values[6], 2);
  EXPECT_EQ(stores.SignalSamples().size(), 2u);
  EXPECT_EQ(stores.CurrentInputFile(), inputs.File("levels.txt"));
  ASSERT_EQ(session.messages.shown.size(), 3u);
  EXPECT_EQ(session.messages.shown[0].text,
            "cannot open " + inputs.File("gone.kss") + ": no such file");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(session.messages.shown[1].text,
            "cannot open " + inputs.File("folder") + ": it is a folder");
  EXPECT_EQ(
      session.messages.shown[2].text,
      inputs.File("notes.md") + ": neither a KISS capture, a SatNOGS export nor a Continuum file");
  EXPECT_EQ(session.messages.shown[2].icon, MessageIcon::kInformation);
}

TEST(OpenFilesTest, SatnogsExportsAreOneLoadThatWritesItsBadLines) {
  TestSession session;
  TempDir inputs;
  WriteFile(inputs.File("2.csv"), SatnogsLine("2026-03-14 10:21:08", TelemetryFrame().Ax25()));
  WriteFile(inputs.File("1.csv"), SatnogsLine("2026-03-14 10:21:07", TelemetryFrame().Ax25()) +
                                      SatnogsLine("2026-03-14 10:21:09", Ax25Header("APRS", "X")));
  EXPECT_EQ(session->OpenFiles({inputs.File("2.csv"), inputs.File("1.csv")}), FilesWritten::kAll);
  EXPECT_EQ(session->Stores().RecordCount(), 2);
  // The label changes with a rejected line only: as it stood after the one of 1.csv.
  EXPECT_EQ(session->Window().dump.badLinesLabel, "bad lines: 1/2  (50%)");
  EXPECT_NE(ReadFile(session.home.File("bad_lines.txt")), "");
  EXPECT_TRUE(session.messages.shown.empty());
}

// The File menu's items ask the open dialog with what each reads, and take what it gives.
TEST(ChooseFilesTest, TheMenuItemsAskTheDialogAndLoadWhatItGives) {
  TestSession session;
  TempDir inputs;
  KissRecording().Frame(TelemetryFrame().Ax25()).WriteTo(inputs.File("pass.kss"));
  session.dialogs.Choose({inputs.File("pass.kss")});
  session->ChooseKissFiles();
  session->ChooseSatnogsFiles();  // cancelled: the KISS load stays
  session->ChooseContinuumFile();
  ASSERT_EQ(session.dialogs.asked.size(), 3u);
  EXPECT_EQ(session.dialogs.asked[0].title, "Open Kiss File");
  EXPECT_TRUE(session.dialogs.asked[0].multipleSelection);
  EXPECT_EQ(session.dialogs.asked[1].title, "Open SatNOGS CSV");
  EXPECT_EQ(session.dialogs.asked[2].title, "Open Continuum file");
  EXPECT_FALSE(session.dialogs.asked[2].multipleSelection);
  EXPECT_EQ(session->Stores().RecordCount(), 1);
  // A cancelled Continuum dialog empties CurrentInputFile, as the command always did.
  EXPECT_EQ(session->Stores().CurrentInputFile(), "");
}

}  // namespace
}  // namespace morvik::testing
