// The load commands as far as the files they write: bad_lines.txt of "Open SatNOGS CSV".
#include "app/load_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/frame_builder.h"
#include "support/test_paths.h"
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
// captures are one load, each Continuum file is read last; what cannot be read or is of no known
// kind is named in one box, and the others are loaded all the same.
TEST(OpenFilesTest, EachFileIsLoadedByItsKindAndTheOthersAreNamedInOneBox) {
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
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].text,
            inputs.File("notes.md") +
                ": neither a KISS capture, a SatNOGS export nor a Continuum file\n"
                "cannot open " +
                inputs.File("gone.kss") + ": no such file\ncannot open " + inputs.File("folder") +
                ": it is a folder");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kError);
}

// KISS captures and SatNOGS exports together: each load would replace the other's records, so the
// kind named first is loaded and the box names every file of the other kind; none is dropped
// without a word.
TEST(OpenFilesTest, KissAndSatnogsTogetherLoadTheKindNamedFirstAndNameTheOthers) {
  TempDir inputs;
  KissRecording().Frame(TelemetryFrame().Raw(6, 1).Ax25()).WriteTo(inputs.File("pass.kss"));
  KissRecording().Frame(TelemetryFrame().Raw(6, 2).Ax25()).WriteTo(inputs.File("direwolf.kss"));
  WriteFile(inputs.File("pass_satnogs.csv"),
            SatnogsLine("2026-03-14 10:21:08", TelemetryFrame().Raw(6, 3).Ax25()));
  WriteFile(inputs.File("levels.txt"), "2026-03-14 10:21:07;-91\r\n");
  {
    TestSession session;
    session->OpenFiles({inputs.File("pass.kss"), inputs.File("pass_satnogs.csv"),
                        inputs.File("levels.txt"), inputs.File("direwolf.kss")});
    EXPECT_EQ(session->Stores().InputFileList(),
              (std::vector<std::string>{inputs.File("direwolf.kss"), inputs.File("pass.kss")}));
    EXPECT_EQ(session->Stores().SignalSamples().size(), 1u);
    ASSERT_EQ(session.messages.shown.size(), 1u);
    EXPECT_EQ(session.messages.shown[0].text,
              inputs.File("pass_satnogs.csv") +
                  ": a SatNOGS export, not loaded with the KISS captures (open it with Open "
                  "SatNOGS CSV)");
    EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kInformation);
  }
  {
    TestSession session;
    session->OpenFiles({inputs.File("pass_satnogs.csv"), inputs.File("pass.kss")});
    ASSERT_EQ(session->Stores().RecordCount(), 1);
    EXPECT_EQ(session->Stores().Record(1).values[6], 3);
    ASSERT_EQ(session.messages.shown.size(), 1u);
    EXPECT_EQ(session.messages.shown[0].text,
              inputs.File("pass.kss") +
                  ": a KISS capture, not loaded with the SatNOGS exports (open it with Open Kiss "
                  "File)");
  }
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
// A load that gives no record (an empty capture, a KISS capture opened as a SatNOGS export) shows
// no record: not the zeros of a record that does not exist, "#1 / 0", or a value coloured by a
// limit.
TEST(NoRecordTest, ALoadWithoutRecordsShowsNoRecord) {
  TempDir inputs;
  KissRecording().Frame(TelemetryFrame().Raw(9, 4000).Ax25()).WriteTo(inputs.File("pass.kss"));
  WriteFile(inputs.File("empty.kss"), "");
  for (const bool asSatnogs : {false, true}) {
    SCOPED_TRACE(asSatnogs ? "KISS capture as SatNOGS" : "empty capture");
    TestSession session;
    WriteFile(session.home.File("limits.ini"), "0 = 1, , , \n");
    session->ReloadLimits();
    session.LoadKiss({inputs.File("pass.kss")});
    ASSERT_EQ(session->Window().record.counter, "#1 / 1");
    if (asSatnogs) {
      session->LoadSatnogsFiles({inputs.File("pass.kss")});
    } else {
      session.LoadKiss({inputs.File("empty.kss")});
    }
    const WindowModel& window = session->Window();
    EXPECT_EQ(window.record.counter, "");
    EXPECT_EQ(window.record.timeLabel, "");
    EXPECT_EQ(window.record.timeSpanLabel, "");
    for (int c = 0; c < kRecordValueCount; ++c) {
      EXPECT_EQ(window.channels.valueBoxes[c], "") << c;
      EXPECT_EQ(window.channels.valueTextColours[c], kValueText) << c;
      EXPECT_EQ(window.channels.valueTips[c], "") << c;
    }
  }
}

// The empty window says how to begin until a recording or signal levels are loaded; the times of
// the record view say their zone beside them, unless they name it themselves.
TEST(EmptyWindowTest, TheEmptyWindowHintsAndTheTimesSayTheirZone) {
  const std::string hint = "Open a recording (Ctrl+O) or connect to a TNC (Ctrl+K)";
  TempDir inputs;
  KissRecording()
      .Timestamp("2026-03-14 10:21:00")
      .Frame(TelemetryFrame().Raw(9, 4000).Ax25())
      .WriteTo(inputs.File("pass.kss"));
  WriteFile(inputs.File("levels.csv"), "2026-03-14 10:21:00;-119.6\r\n");
  WriteFile(inputs.File("pass.csv"),
            SatnogsLine("2026-03-14 10:21:00", TelemetryFrame().Raw(9, 4000).Ax25()));
  for (const bool levelsFirst : {false, true}) {
    TestSession session;
    EXPECT_EQ(session->Window().recordings.hint, hint);
    if (levelsFirst) {
      session->ReadContinuumFile(inputs.File("levels.csv"));
    } else {
      session.LoadKiss({inputs.File("missing.kss")});  // nothing loaded: still empty
      EXPECT_EQ(session->Window().recordings.hint, hint);
      session.LoadKiss({inputs.File("pass.kss")});
    }
    EXPECT_EQ(session->Window().recordings.hint, "");
  }
  TestSession session;
  session.LoadKiss({inputs.File("pass.kss")});
  EXPECT_EQ(session->Window().record.timeLabel, "2026-03-14 10:21:00");
  EXPECT_EQ(session->Window().record.timeLabelZone, "UTC");
  EXPECT_EQ(session->Window().record.timeSpanZone, "UTC");
  session->LoadSatnogsFiles({inputs.File("pass.csv")});
  EXPECT_EQ(session->Window().record.timeLabel, "2026-03-14 10:21:00 UTC");
  EXPECT_EQ(session->Window().record.timeLabelZone, "");
  EXPECT_EQ(session->Window().record.timeSpanZone, "");
}

// A file opened as the wrong kind says what it looks like and which menu item reads it, instead of
// giving nothing without a word or charting the bytes of a capture.
TEST(WrongKindTest, AFileOfAnotherKindSaysWhatItLooksLike) {
  TempDir inputs;
  const std::string kiss = inputs.File("pass.kss");
  const std::string satnogs = inputs.File("pass_satnogs.csv");
  const std::string empty = inputs.File("empty.kss");
  KissRecording()
      .Timestamp("2026-03-14 10:21:07")
      .Frame(TelemetryFrame().Raw(6, 1).Ax25())
      .Frame(BeaconFrame("Mhello, world; again\r"))
      .WriteTo(kiss);
  WriteFile(satnogs, SatnogsLine("2026-03-14 10:21:08", TelemetryFrame().Ax25()));
  WriteFile(empty, "");
  struct Case {
    const char* label;
    std::function<void(Session&)> open;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"SatnogsAsKiss",
       [&](Session& s) { s.LoadKissFiles({satnogs}); },
       {satnogs + " holds no KISS frames; it looks like a SatNOGS export: open it with Open "
                  "SatNOGS CSV"}},
      {"KissAsSatnogs",
       [&](Session& s) { s.LoadSatnogsFiles({kiss}); },
       {kiss + " holds no SatNOGS lines of Morvik-1; it looks like a KISS capture: open it with "
               "Open Kiss File"}},
      {"KissAsContinuum",
       [&](Session& s) { s.ReadContinuumFile(kiss); },
       {kiss + " holds no Continuum lines; it looks like a KISS capture: open it with Open Kiss "
               "File"}},
      {"SatnogsAsContinuum",
       [&](Session& s) { s.ReadContinuumFile(satnogs); },
       {satnogs + " holds no Continuum lines; it looks like a SatNOGS export: open it with Open "
                  "SatNOGS CSV"}},
      {"EmptyCaptureIsNoOtherKind", [&](Session& s) { s.LoadKissFiles({empty}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestSession session;
    c.open(*session);
    std::vector<std::string> boxes;
    for (const auto& shown : session.messages.shown) boxes.push_back(shown.text);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(session->Stores().SignalSamples().empty());
  }
}

// Lines of a Continuum file that are not text are counted, not charted; its text lines are.
TEST(WrongKindTest, ContinuumLinesThatAreNotTextAreCountedNotCharted) {
  TestSession session;
  TempDir inputs;
  WriteFile(inputs.File("levels.csv"), std::string("2026-03-14 10:21:07;-91\r\n\x01\x02;\xC0\r\n") +
                                           "2026-03-14 10:21:08;-90\r\n");
  session->ReadContinuumFile(inputs.File("levels.csv"));
  EXPECT_EQ(session->Stores().SignalSamples(),
            (std::vector<std::string>{"2026-03-14 10:21:07;-91", "2026-03-14 10:21:08;-90"}));
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].text,
            "1 line of " + inputs.File("levels.csv") +
                " held bytes that are not text and was not charted.");
}

// The StatusLine tells where a jump went, so a go-to's problem never outlives the next jump.
TEST(GoToRecordTest, TheStatusLineTellsWhereEachJumpWent) {
  TestSession session;
  session.LoadKiss({ExamplesDir() + "/pass.kss"});
  EXPECT_FALSE(session->GoToRecord("abc"));
  EXPECT_NE(session->Window().status.statusLine.find("go to: type a record number"),
            std::string::npos);
  ASSERT_TRUE(session->GoToRecord("10:26:01"));
  const std::int64_t position = session->Window().record.slider.Position();
  const std::string time(session->Stores().Record(position).timestamp.View());
  EXPECT_EQ(time.substr(0, 16), "2026-03-14 10:26");
  EXPECT_EQ(session->Window().status.statusLine,
            "go to: #" + std::to_string(position) + " at " + time + " UTC");
}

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
