// The snapshot button: a bitmap of the window named after the input file, then a PNG image of it.
#include "export/snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "seams/window_capture.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

// Takes the window's picture without a window: records the paths it is asked for, fails when
// told to, and writes small files when asked to.
class FakeCapture final : public WindowCapture {
 public:
  // An empty result means success and a text is the reason for failure. The path is noted before
  // the failure check, so a failed attempt counts as a request too.
  std::optional<std::string> SaveBitmap(const std::string& path) override {
    bitmaps.push_back(path);
    if (bitmapFailure) return bitmapFailure;
    if (writeFiles) WriteFile(path, "BM bitmap");
    return std::nullopt;
  }
  // The bitmap is not read, so a conversion succeeds even when no bitmap file was written.
  std::optional<std::string> ConvertToPng(const std::string& bitmapPath,
                                          const std::string& pngPath) override {
    conversions.emplace_back(bitmapPath, pngPath);
    if (pngFailure) return pngFailure;
    if (writeFiles) WriteFile(pngPath, "PNG image");
    return std::nullopt;
  }

  std::vector<std::string> bitmaps;
  std::vector<std::pair<std::string, std::string>> conversions;
  std::optional<std::string> bitmapFailure;
  std::optional<std::string> pngFailure;
  // Off by default, so tests can use folders such as /prog/ that need not exist.
  bool writeFiles = false;
};

using Conversions = std::vector<std::pair<std::string, std::string>>;

// Tests first choose the settings if they need any, then open an input, then pass capture to
// TakeSnapshot. StartWithConfIni must come before Open, because it replaces the Session and with
// it the current input.
class SnapshotTest : public ::testing::Test {
 protected:
  // Starts the session anew with this conf.ini in its program folder.
  void StartWithConfIni(const std::string& text) {
    // The settings file has to be in place before the new Session starts up.
    WriteFile(session.home.File("conf.ini"), text);
    session.session =
        std::make_unique<Session>(session.seams, ProgramPaths{session.home.Path()}, '.');
    session->StartUp();
  }
  // Makes path the current input file; a path that does not exist is only reported.
  void Open(const std::string& path) {
    session.LoadKiss({path});
    // Drops the box about an unreadable input, so that messages seen later come from the snapshot.
    session.messages.shown.clear();
  }
  // The reference points into the current Session, so it must not be kept across StartWithConfIni.
  const std::string& Status() const {
    return InspectState(session).presenter.Window().status.statusLine;
  }
  const std::string& Input() const { return InspectState(session).inputs.currentInputFile; }

  TempDir inputs;
  TestSession session;
  FakeCapture capture;
};

TEST_F(SnapshotTest, SavesTheBitmapThenConvertsItAndKeepsTheInputPath) {
  StartWithConfIni("IMAGE_PATH=/prog/\r\n");
  Open("/data/Pass 1.KSS");

  session->TakeSnapshot(capture);

  // The file name is put in lower case and loses its blank: "Pass 1.KSS" becomes "pass1.bmp". The
  // input path itself must stay as it was, as the check on Input() shows.
  EXPECT_EQ(capture.bitmaps, std::vector<std::string>{"/prog/pass1.bmp"});
  EXPECT_EQ(capture.conversions, (Conversions{{"/prog/pass1.bmp", "/prog/pass1.png"}}));
  EXPECT_EQ(Status(), "/prog/pass1.png converted and saved");
  EXPECT_EQ(Input(), "/data/Pass 1.KSS");
  EXPECT_TRUE(session.messages.shown.empty());
}

struct SnapshotCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* label;
  std::string folder;  // IMAGE_PATH
  std::string input;
  std::string image;
  std::string png;
};

// SnapshotTest already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SnapshotNameTest : public SnapshotTest, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(SnapshotNameTest, ImageAndPngAreNamedAfterTheInput) {
  StartWithConfIni("IMAGE_PATH=" + GetParam().folder + "\n");
  Open(GetParam().input);

  session->TakeSnapshot(capture);

  EXPECT_EQ(capture.bitmaps, std::vector<std::string>{GetParam().image});
  EXPECT_EQ(capture.conversions, (Conversions{{GetParam().image, GetParam().png}}));
  EXPECT_EQ(Status(), GetParam().png + " converted and saved");
  EXPECT_EQ(Input(), GetParam().input);
}

// The input's "log" and "kss" are replaced as text wherever they stand: "catalog.kss" turns into
// "catabmp.bmp". The PNG name then changes just the ending, so "catabmp" stays. The folder is put
// in front unchanged, with no slash added: "/pics" and "pass1.bmp" give "/picspass1.bmp".
INSTANTIATE_TEST_SUITE_P(
    Names, SnapshotNameTest,
    ::testing::Values(SnapshotCase{"Log", "/prog/", "/data/pass2.log", "/prog/pass2.bmp",
                                   "/prog/pass2.png"},
                      SnapshotCase{"ReplacesTextNotExtension", "/prog/", "/data/catalog.kss",
                                   "/prog/catabmp.bmp", "/prog/catabmp.png"},
                      SnapshotCase{"FolderWithoutFinalSlashIsAPrefix", "/pics", "/data/pass1.kss",
                                   "/picspass1.bmp", "/picspass1.png"},
                      SnapshotCase{"FolderKeepsItsCase", "/Pics/Mixed/", "/data/pass1.kss",
                                   "/Pics/Mixed/pass1.bmp", "/Pics/Mixed/pass1.png"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SnapshotTest, DefaultFolderIsTheProgramFolder) {
  // No IMAGE_PATH is set here, and the default does end in a slash.
  Open("/data/pass1.kss");
  session->TakeSnapshot(capture);
  EXPECT_EQ(capture.bitmaps, std::vector<std::string>{session.home.Path() + "/pass1.bmp"});
}

TEST_F(SnapshotTest, ExportAfterASnapshotIsNamedFromTheUnchangedInput) {
  // The capitals and the blank in the folder name matter: had the snapshot stored its lower-case,
  // blank-free form as the input path, the CSV would be aimed at another folder.
  fs::create_directory(inputs.File("My Data"));
  const std::string input = inputs.File("My Data/P.kss");
  KissRecording().Frame(TelemetryFrame().Raw(9, 4000).Ax25()).WriteTo(input);
  Open(input);

  session->TakeSnapshot(capture);
  session->WriteCsvExport();

  EXPECT_EQ(Input(), input);
  EXPECT_TRUE(fs::exists(inputs.File("My Data/P.csv")));
  EXPECT_EQ(Status(), inputs.File("My Data/P.csv") + " has been written");
}

TEST_F(SnapshotTest, PngThatCannotBeMadeIsReportedInABox) {
  StartWithConfIni("IMAGE_PATH=/prog/\r\n");
  Open("/data/pass1.kss");
  capture.pngFailure = "no image converter";

  session->TakeSnapshot(capture);

  // Stops the test before shown[0] is read from an empty list.
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Error");
  EXPECT_EQ(session.messages.shown[0].text,
            "/prog/pass1.png could not be made from the snapshot: no image converter");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kInformation);
  // The bitmap was saved before the conversion failed, so the status line still names it while the
  // box tells of the PNG.
  EXPECT_EQ(Status(), "/prog/pass1.bmp saved");
}

TEST_F(SnapshotTest, BitmapThatCannotBeSavedIsReportedInTheStatusLine) {
  StartWithConfIni("IMAGE_PATH=/prog/\r\n");
  Open("/data/pass1.kss");
  capture.bitmapFailure = "No such file or directory";

  session->TakeSnapshot(capture);

  EXPECT_EQ(Status(), "cannot write /prog/pass1.bmp: No such file or directory");
  // Without a bitmap there is nothing to convert, so the conversion is not even asked for. This
  // failure goes to the status line and opens no box.
  EXPECT_TRUE(capture.conversions.empty());
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(SnapshotTest, WithoutAnInputFileNothingIsSaved) {
  session->TakeSnapshot(capture);
  EXPECT_EQ(Status(), "no input file");
  EXPECT_TRUE(capture.bitmaps.empty());
  EXPECT_TRUE(capture.conversions.empty());
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(SnapshotTest, ImageNeverReplacesTheInput) {
  capture.writeFiles = true;
  struct Case {
    std::string input, image, png;
  };
  for (const Case& c : {Case{"a/shot.bmp", "a/shot_export.bmp", "a/shot_export.png"},
                        Case{"b/shot.png", "b/shot.bmp", "b/shot_export.png"}}) {
    SCOPED_TRACE(c.input);
    const std::string input = inputs.File(c.input);
    fs::create_directory(fs::path(input).parent_path());
    StartWithConfIni("IMAGE_PATH=" + fs::path(input).parent_path().string() + "/\r\n");
    KissRecording().Frame(BeaconFrame("Morvik-1 beacon")).WriteTo(input);
    const std::string recorded = ReadFile(input);
    Open(input);
    capture.bitmaps.clear();
    capture.conversions.clear();

    session->TakeSnapshot(capture);

    EXPECT_EQ(ReadFile(input), recorded);
    EXPECT_EQ(capture.bitmaps, std::vector<std::string>{inputs.File(c.image)});
    EXPECT_EQ(capture.conversions, (Conversions{{inputs.File(c.image), inputs.File(c.png)}}));
    const std::string converted = inputs.File(c.png) + " converted and saved";
    EXPECT_EQ(Status().substr(0, converted.size()), converted);
  }
}

// Every snapshot of one recording is kept: a later one gets the next free number.
TEST_F(SnapshotTest, ALaterSnapshotNeverReplacesAnEarlierOne) {
  StartWithConfIni("IMAGE_PATH=" + inputs.Path() + "/\r\n");
  capture.writeFiles = true;
  Open("/data/pass.kss");
  for (int i = 0; i < 3; ++i) session->TakeSnapshot(capture);
  EXPECT_EQ(capture.bitmaps,
            (std::vector<std::string>{inputs.File("pass.bmp"), inputs.File("pass_2.bmp"),
                                      inputs.File("pass_3.bmp")}));
  EXPECT_EQ(capture.conversions.back(),
            std::make_pair(inputs.File("pass_3.bmp"), inputs.File("pass_3.png")));
  EXPECT_EQ(Status(), inputs.File("pass_3.png") + " converted and saved");
}

// A Continuum file read after a recording changes the input file, not the name of what is made
// of the telemetry: the exports and the snapshot are named after the recording.
TEST_F(SnapshotTest, ExportsAndSnapshotAreNamedAfterTheTelemetryNotTheSignal) {
  StartWithConfIni("IMAGE_PATH=" + inputs.Path() + "/shots/\r\n");
  fs::create_directory(inputs.File("shots"));
  KissRecording().Frame(TelemetryFrame().Raw(9, 4000).Ax25()).WriteTo(inputs.File("pass.kss"));
  WriteFile(inputs.File("pass_continuum.csv"), "2026-03-14 10:21:07;-91\r\n");
  Open(inputs.File("pass.kss"));
  session->ReadContinuumFile(inputs.File("pass_continuum.csv"));

  session->WriteCsvExport();
  session->WriteTlmExport();
  session->WriteMagExport();
  session->WriteAlarmExport();
  session->TakeSnapshot(capture);

  EXPECT_EQ(Input(), inputs.File("pass_continuum.csv"));
  for (const char* written : {"pass.csv", "pass.tlm", "pass_mag.csv", "pass_alarms.csv"}) {
    EXPECT_TRUE(fs::exists(inputs.File(written))) << written;
  }
  for (const char* notWritten : {"pass_continuum_export.csv", "pass_continuum.tlm",
                                 "pass_continuum_mag.csv", "pass_continuum_alarms.csv"}) {
    EXPECT_FALSE(fs::exists(inputs.File(notWritten))) << notWritten;
  }
  EXPECT_EQ(capture.bitmaps, std::vector<std::string>{inputs.File("shots/pass.bmp")});
}

// What a snapshot tells: the StatusLine text and, when the PNG cannot be made, the box's text.
struct TakenCase {
  const char* label;
  std::string input;
  std::optional<std::string> bitmapFailure;
  std::optional<std::string> pngFailure;
  std::string statusLine;
  // The full text of the box, not just the reason given by the capture; empty when no box is due.
  std::optional<std::string> box;
  std::size_t conversions;
};

// Needs no session: the free function gets the input, folder and capture directly and returns its
// texts instead of showing them.
class SnapshotTakenTest : public ::testing::TestWithParam<TakenCase> {};

TEST_P(SnapshotTakenTest, TellsWhatWasSavedAndWhatCouldNotBeMade) {
  FakeCapture capture;
  capture.bitmapFailure = GetParam().bitmapFailure;
  capture.pngFailure = GetParam().pngFailure;

  const SnapshotTaken taken = TakeSnapshot(GetParam().input, "/pics/", capture);

  EXPECT_EQ(taken.statusLine, GetParam().statusLine);
  EXPECT_EQ(taken.pngFailure, GetParam().box);
  EXPECT_EQ(capture.conversions.size(), GetParam().conversions);
}

// A failed PNG still counts one conversion, as it was asked for; a failed bitmap or an empty input
// path counts none. When a name had to move aside, the note about the input goes to the status
// line, even if the PNG fails, and the box text leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SnapshotTakenTest,
    ::testing::Values(
        TakenCase{"Converted", "/data/p.kss", std::nullopt, std::nullopt,
                  "/pics/p.png converted and saved", std::nullopt, 1},
        TakenCase{"ConvertedBesideItsInput", "/pics/shot.bmp", std::nullopt, std::nullopt,
                  "/pics/shot_export.png converted and saved (/pics/shot.bmp is the input file and "
                  "stays as it is)",
                  std::nullopt, 1},
        TakenCase{"PngFails", "/data/p.kss", std::nullopt, "no image converter",
                  "/pics/p.bmp saved",
                  "/pics/p.png could not be made from the snapshot: no image converter", 1},
        TakenCase{"PngFailsBesideItsInput", "/pics/shot.bmp", std::nullopt, "disk full",
                  "/pics/shot_export.bmp saved (/pics/shot.bmp is the input file and stays as it "
                  "is)",
                  "/pics/shot_export.png could not be made from the snapshot: disk full", 1},
        TakenCase{"BitmapFails", "/data/p.kss", "Permission denied", std::nullopt,
                  "cannot write /pics/p.bmp: Permission denied", std::nullopt, 0},
        TakenCase{"NoInputFile", "", std::nullopt, std::nullopt, "no input file", std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace morvik::testing
