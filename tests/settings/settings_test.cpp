// conf.ini: the snapshot folder and the snapshot button, read once at start-up.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "batch/batch_state.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kDefaultFolder = "/home/morvik/";

// The label becomes part of the test name, so it has to be unique in the suite and made of
// letters, digits or underscores.
struct SettingsCase {
  const char* label;
  // A std::string rather than a C string, because the NulBytes case carries zero bytes; without
  // the s suffix its literal would end at the first of them.
  std::string text;
  std::string snapshotFolder;
  bool buttonVisible;
};

class ApplySettingsTextTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ApplySettingsTextTest, SetsTheSnapshotFolderAndButton) {
  // The button starts visible, so a case that expects false proves that a line hid it. Expecting
  // true proves less, which is why SecondScreenshotDecidesYes goes through NO first.
  Settings settings{kDefaultFolder, true, {}, {}, {}};
  ApplySettingsText(GetParam().text, settings);
  EXPECT_EQ(settings.snapshotFolder, GetParam().snapshotFolder);
  EXPECT_EQ(settings.snapshotButtonVisible, GetParam().buttonVisible);
}

// Keys match whole and in any case, blanks around key and value fall away, and the last line with
// a key decides. The button shows for yes alone: YES! or an empty value hides it. In NulBytes the
// first value is no plus a zero byte, which is not yes, and the zero byte before the second
// IMAGE_PATH makes that an unknown key, so /a/ stays.
INSTANTIATE_TEST_SUITE_P(
    Lines, ApplySettingsTextTest,
    ::testing::Values(
        SettingsCase{"Empty", "", kDefaultFolder, true},
        SettingsCase{"KeyInAnyCaseBlanksAroundTheEqualsSign", "image_path = /pics/", "/pics/",
                     true},
        SettingsCase{"ValueKeepsItsCaseAndInnerBlanks", "IMAGE_PATH =  /Pics/My Shots/  \r\n",
                     "/Pics/My Shots/", true},
        SettingsCase{"ValueHoldsAnEqualsSign", "IMAGE_PATH=C:\\A=B\\", "C:\\A=B\\", true},
        SettingsCase{"EmptyImagePath", "IMAGE_PATH=", "", true},
        SettingsCase{"ScreenshotYes", "SCREENSHOT=yes", kDefaultFolder, true},
        SettingsCase{"ScreenshotYesAnyCase", "screenshot = Yes \r\n", kDefaultFolder, true},
        SettingsCase{"ScreenshotNo", "SCREENSHOT=no", kDefaultFolder, false},
        SettingsCase{"ScreenshotEmpty", "SCREENSHOT=", kDefaultFolder, false},
        SettingsCase{"ScreenshotOther", "SCREENSHOT=YES!\r\n", kDefaultFolder, false},
        SettingsCase{"HexFileChangesNothing", "HEXFILE=kiss.hex", kDefaultFolder, true},
        SettingsCase{"EmptyKey", "=YES\r\n= /x/\r\n", kDefaultFolder, true},
        SettingsCase{"UnknownKey", "COLOR=RED\r\nSCREENSHOTS=NO\r\n", kDefaultFolder, true},
        SettingsCase{"SecondScreenshotDecidesNo", "SCREENSHOT=YES\r\nSCREENSHOT=NO\r\n",
                     kDefaultFolder, false},
        SettingsCase{"SecondScreenshotDecidesYes", "SCREENSHOT=NO\r\nSCREENSHOT=YES\r\n",
                     kDefaultFolder, true},
        SettingsCase{"LastImagePathWins", "IMAGE_PATH=/a/\nIMAGE_PATH=/b/\n", "/b/", true},
        SettingsCase{"BlankThenHashIsAKeyLine", " #comment=x\r\n #SCREENSHOT=NO\r\n",
                     kDefaultFolder, true},
        SettingsCase{"LeadingBlankKeyLine", " SCREENSHOT=NO", kDefaultFolder, false},
        SettingsCase{"Comment", "#IMAGE_PATH=x\r\n#SCREENSHOT=NO\r\n", kDefaultFolder, true},
        SettingsCase{"LineFeedEndings", "IMAGE_PATH=/a/\nSCREENSHOT=no\n", "/a/", false},
        SettingsCase{"CarriageReturnLineFeedEndings", "IMAGE_PATH=/a/\r\nSCREENSHOT=no\r\n", "/a/",
                     false},
        SettingsCase{"EmptyLinesAreSkipped", "\r\n\n\r\nSCREENSHOT=no\r\n\r\n", kDefaultFolder,
                     false},
        SettingsCase{"LineWithoutEqualsSignIsSkipped", "IMAGE_PATH\r\nSCREENSHOT no\r\nHEXFILE",
                     kDefaultFolder, true},
        SettingsCase{"LineAfterALineWithoutEqualsSign", "IMAGE_PATH /x/\nIMAGE_PATH=/y/", "/y/",
                     true},
        SettingsCase{"NulBytes", "SCREENSHOT=no\0\nIMAGE_PATH=/a/\n\0IMAGE_PATH=/b/"s, "/a/",
                     false},
        SettingsCase{"OtherBytesStay", "IMAGE_PATH=/bilder/\xE9t\xE9/\r\n", "/bilder/\xE9t\xE9/",
                     true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ApplySettingsTextHugeTest, HugeLinesAreReadWhole) {
  const std::string huge(8 << 20, 'x');
  Settings settings{kDefaultFolder, true, {}, {}, {}};
  // The first line, 8,388,608 characters long, has no equals sign and must be skipped to its end.
  // A reader that cut long lines into pieces would shorten the folder.
  ApplySettingsText(huge + "\r\nIMAGE_PATH=/" + huge + "/\r\nSCREENSHOT=no\r\n", settings);
  EXPECT_EQ(settings.snapshotFolder, "/" + huge + "/");
  EXPECT_FALSE(settings.snapshotButtonVisible);
}

// A red value raises a desktop notification unless NOTIFY says NO; a typo leaves it on.
TEST(ApplySettingsTextTest, NotifyNoTurnsTheNotificationOff) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"NOTIFY=NO\r\n", false},
      {"notify = no\r\n", false},
      {"NOTIFY=YES\r\n", true},
      {"NOTIFY=N0\r\n", true},
      {"NOTIFY=\r\n", true},
      {"NOTIFY=NO\r\nNOTIFY=YES\r\n", true},
      {"# NOTIFY=NO\r\n", true},
  };
  for (const auto& [text, notifies] : cases) {
    Settings settings;
    ApplySettingsText(text, settings);
    EXPECT_EQ(settings.notifyRedValues, notifies) << text;
  }
}

TEST(LoadSettingsTest, WithoutConfIniTheDefaultsStand) {
  TempDir home;
  // The folder is given without and with its final slash; both must come out with exactly one.
  for (const std::string& folder : {home.Path(), home.Path() + "/"}) {
    const Settings settings = LoadSettings(folder, home.File("conf.ini"));
    EXPECT_EQ(settings.snapshotFolder, home.Path() + "/");
    EXPECT_TRUE(settings.snapshotButtonVisible);
  }
}

TEST(LoadSettingsTest, ConfIniReplacesTheDefaults) {
  TempDir home;
  WriteFile(home.File("conf.ini"), "HEXFILE=x\r\nIMAGE_PATH=/pics/\r\nSCREENSHOT=NO\r\n");
  const Settings settings = LoadSettings(home.Path(), home.File("conf.ini"));
  EXPECT_EQ(settings.snapshotFolder, "/pics/");
  EXPECT_FALSE(settings.snapshotButtonVisible);
}

TEST(RecentFilesTest, TheNewestComeFirstOnceEachAndAtMostTen) {
  std::vector<std::string> recent{"/a.kss", "/b.kss"};
  // Already listed, /a.kss moves up instead of appearing twice, and the two given paths keep their
  // order: /c, /a, then the old /b.
  AddRecentFiles({"/c.kss", "/a.kss"}, recent);
  EXPECT_EQ(recent, (std::vector<std::string>{"/c.kss", "/a.kss", "/b.kss"}));
  // A path conf.ini cannot hold on one line as it is stays out of the list.
  AddRecentFiles({"/line\nbreak.kss", " /blank.kss", ""}, recent);
  // None of the three got in. A leading blank would be lost on reading, as blanks around a value
  // are dropped.
  EXPECT_EQ(recent.size(), 3u);
  // One call per path, so each goes in front of the one before. Ten stay, /11 down to /2; /1, /0
  // and the three older paths fall off the end.
  for (int i = 0; i < 12; ++i) AddRecentFiles({"/" + std::to_string(i) + ".kss"}, recent);
  // ASSERT rather than EXPECT, because front and back need a list that is not empty.
  ASSERT_EQ(recent.size(), kRecentFileCount);
  EXPECT_EQ(recent.front(), "/11.kss");
  EXPECT_EQ(recent.back(), "/2.kss");
}

TEST(RecentFilesTest, AreKeptInConfIniBesideItsOtherLines) {
  TempDir home;
  const std::string conf = home.File("conf.ini");
  // The old entries are in mixed case and start at number 7, while RECENTS only resembles a
  // recent-file key and has to survive the rewrite.
  WriteFile(conf,
            "# mine\r\nSCREENSHOT=NO\r\nrecent7=/old.kss\r\nLastFolder=/old\r\nRECENTS=x\r\n");
  Settings settings = LoadSettings(home.Path(), conf);
  // The entry numbered 7 becomes the first of the list: missing numbers leave no empty places.
  EXPECT_EQ(settings.recentFiles, (std::vector<std::string>{"/old.kss"}));
  EXPECT_EQ(settings.lastFolder, "/old");

  settings.lastFolder = "/passes";
  AddRecentFiles({"/passes/b.kss", "/passes/a.kss"}, settings.recentFiles);
  ASSERT_FALSE(RememberOpenedFiles(conf, settings).has_value());
  // Lines of other keys keep their text and order. The old LastFolder and recent7 lines are gone;
  // their successors stand at the end in upper case, numbered anew from 1.
  EXPECT_EQ(ReadFile(conf),
            "# mine\r\nSCREENSHOT=NO\r\nRECENTS=x\r\nLASTFOLDER=/passes\r\n"
            "RECENT1=/passes/b.kss\r\nRECENT2=/passes/a.kss\r\nRECENT3=/old.kss\r\n");
  const Settings again = LoadSettings(home.Path(), conf);
  EXPECT_EQ(again.recentFiles, settings.recentFiles);
  EXPECT_EQ(again.lastFolder, "/passes");
  EXPECT_FALSE(again.snapshotButtonVisible);
}

TEST(LoadSettingsTest, EmptyOrUnreadableConfIniKeepsTheDefaults) {
  TempDir home;
  WriteFile(home.File("conf.ini"), "");
  Settings settings = LoadSettings(home.Path(), home.File("conf.ini"));
  EXPECT_EQ(settings.snapshotFolder, home.Path() + "/");
  EXPECT_TRUE(settings.snapshotButtonVisible);

  // A folder in the file's place cannot be read as text, which gives the unreadable case without
  // relying on permissions, which would not hinder a root user. The file has to go first to free
  // the name.
  fs::remove(home.File("conf.ini"));
  fs::create_directory(home.File("conf.ini"));
  settings = LoadSettings(home.Path(), home.File("conf.ini"));
  EXPECT_EQ(settings.snapshotFolder, home.Path() + "/");
  EXPECT_TRUE(settings.snapshotButtonVisible);
}

// A conf.ini that is there but is not read is said once, and never replaced by the few lines the
// program keeps in it: a rewrite would lose every other line.
TEST(LoadSettingsTest, AConfIniThatIsTooLargeOrNotAFileIsNotReadNorWrittenAgain) {
  TempDir home;
  const std::string conf = home.File("conf.ini");
  std::string large = "SCREENSHOT=NO\n";
  large.resize(kConfIniMostBytes + 1, '#');
  WriteFile(conf, large);
  Settings settings = LoadSettings(home.Path(), conf);
  EXPECT_EQ(settings.notRead, "conf.ini was not read: it is larger than 1024 KiB");
  EXPECT_TRUE(settings.snapshotButtonVisible);
  const std::optional<IoError> error = RememberLink(conf, "kiss-tcp://localhost:8001");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->description, "it is larger than 1024 KiB");
  EXPECT_EQ(ReadFile(conf), large);

  fs::remove(conf);
  ASSERT_EQ(::mkfifo(conf.c_str(), 0600), 0);
  settings = LoadSettings(home.Path(), conf);
  EXPECT_EQ(settings.notRead, "conf.ini was not read: not a regular file");
  EXPECT_TRUE(RememberLink(conf, "kiss-tcp://localhost:8001").has_value());
  EXPECT_TRUE(fs::is_fifo(conf));

  // No conf.ini at all is nothing to say, and the first remembered line makes one.
  fs::remove(conf);
  EXPECT_EQ(LoadSettings(home.Path(), conf).notRead, "");
  EXPECT_FALSE(RememberLink(conf, "kiss-tcp://localhost:8001").has_value());
  EXPECT_EQ(ReadFile(conf), "LINK=kiss-tcp://localhost:8001\n");
}

// The station's lines are read as the station takes its values; one that is not such a value
// leaves it unset. Remembering the station rewrites only its lines.
TEST(StationSettingsTest, AreReadCheckedAndKeptBesideTheOtherLines) {
  TempDir home;
  const std::string conf = home.File("conf.ini");
  WriteFile(conf,
            "# mine\r\ncallsign = qx0tst\r\nLATITUDE=49.73145\r\nLONGITUDE=-8.95564\r\n"
            "ALTITUDE=high\r\nNORAD=99999\r\nFORWARD=ftp://x\r\nSCREENSHOT=NO\r\n");
  Settings settings = LoadSettings(home.Path(), conf);
  EXPECT_EQ(settings.station.callsign, "QX0TST");
  EXPECT_EQ(settings.station.latitude, 49.73145);
  EXPECT_EQ(settings.station.longitude, -8.95564);
  EXPECT_FALSE(settings.station.altitude.has_value());
  EXPECT_EQ(settings.station.norad, 99999);
  EXPECT_EQ(settings.station.forwardUrl, "");
  EXPECT_FALSE(settings.station.CanForward());

  settings.station.altitude = 312;
  settings.station.forwardUrl = "https://db.satnogs.org/api/telemetry/";
  ASSERT_FALSE(RememberStation(conf, settings.station).has_value());
  EXPECT_EQ(ReadFile(conf),
            "# mine\r\nSCREENSHOT=NO\r\nCALLSIGN=QX0TST\r\nLATITUDE=49.73145\r\n"
            "LONGITUDE=-8.95564\r\nALTITUDE=312\r\nNORAD=99999\r\n"
            "FORWARD=https://db.satnogs.org/api/telemetry/\r\n");
  const Settings again = LoadSettings(home.Path(), conf);
  EXPECT_EQ(again.station, settings.station);
  EXPECT_TRUE(again.station.CanForward());

  // A value no longer set loses its line.
  settings.station.altitude.reset();
  settings.station.forwardUrl.clear();
  ASSERT_FALSE(RememberStation(conf, settings.station).has_value());
  EXPECT_EQ(ReadFile(conf).find("ALTITUDE"), std::string::npos);
  EXPECT_EQ(ReadFile(conf).find("FORWARD"), std::string::npos);
}

// INFLUX is kept as written (the commands check it), INFLUX_LIVE only as YES; remembering them
// rewrites only their lines.
TEST(InfluxSettingsTest, AreReadAndKeptBesideTheOtherLines) {
  TempDir home;
  const std::string conf = home.File("conf.ini");
  WriteFile(conf, "influx =  http://127.0.0.1:8086 my db \ninflux_live=yes\nSCREENSHOT=NO\n");
  Settings settings = LoadSettings(home.Path(), conf);
  EXPECT_EQ(settings.influx, "http://127.0.0.1:8086 my db");
  EXPECT_TRUE(settings.influxLive);
  ASSERT_FALSE(RememberInflux(conf, "http://localhost:8086 morvik", false).has_value());
  EXPECT_EQ(ReadFile(conf), "SCREENSHOT=NO\nINFLUX=http://localhost:8086 morvik\n");
  settings = LoadSettings(home.Path(), conf);
  EXPECT_EQ(settings.influx, "http://localhost:8086 morvik");
  EXPECT_FALSE(settings.influxLive);
  ASSERT_FALSE(RememberInflux(conf, "", true).has_value());
  EXPECT_EQ(ReadFile(conf), "SCREENSHOT=NO\nINFLUX_LIVE=YES\n");
  EXPECT_TRUE(LoadSettings(home.Path(), conf).influxLive);
}

// ---- Start-up of the session -------------------------------------------------------------------

class StartUpTest : public ::testing::Test {
 protected:
  // Starts the session anew, as the program does when it is run again.
  void Restart() {
    // The home folder and the seams stay, so the new session finds what a test wrote since the
    // last start. It is built before the assignment destroys the old one, so both exist for a
    // moment.
    session.session =
        std::make_unique<Session>(session.seams, ProgramPaths{session.home.Path()}, '.');
    session->StartUp();
  }
  nlohmann::ordered_json Json() const { return StateJson(*session.session, {}); }

  TestSession session;
};

TEST_F(StartUpTest, WithoutConfIniTheProgramFolderTakesSnapshotsAndTheButtonShows) {
  // No Restart here: the state comes from the start that TestSession has already made.
  EXPECT_EQ(Json()["SnapshotFolder"], session.home.Path() + "/");
  EXPECT_EQ(Json()["SnapshotButtonVisible"], true);
  EXPECT_TRUE(fs::is_directory(session.home.File("files")));
  EXPECT_EQ(Json()["NameLabels"][0], "uptime             ");
  EXPECT_EQ(Json()["UnitLabels"][44], "%");
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(StartUpTest, ConfIniIsReadAtStartUp) {
  WriteFile(session.home.File("conf.ini"), "image_path = /Pics/\r\nSCREENSHOT=no\r\n");
  EXPECT_EQ(Json()["SnapshotFolder"], session.home.Path() + "/");  // read once, at start

  Restart();

  EXPECT_EQ(Json()["SnapshotFolder"], "/Pics/");
  EXPECT_EQ(Json()["SnapshotButtonVisible"], false);
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(StartUpTest, AConfIniThatIsNotReadIsSaidOnce) {
  fs::create_directory(session.home.File("conf.ini"));
  Restart();
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].text,
            "conf.ini was not read: not a regular file; the defaults are used");
  EXPECT_EQ(Json()["SnapshotButtonVisible"], true);
}

TEST_F(StartUpTest, SnapshotFolderBytesShowAsTheCharactersOfTheSameValue) {
  WriteFile(session.home.File("conf.ini"), "IMAGE_PATH=/bilder/\xE9t\xE9/\n");
  Restart();
  // The single byte E9 is not valid UTF-8 on its own. JSON text is UTF-8, so the byte is shown as
  // character U+00E9, encoded as C3 A9.
  EXPECT_EQ(Json()["SnapshotFolder"], "/bilder/\xC3\xA9t\xC3\xA9/");
}

TEST_F(StartUpTest, ExistingFilesFolderIsLeftAsItIs) {
  // WriteFile creates no folders, so this relies on the files folder made by the first start.
  WriteFile(session.home.File("files/0A1F.bin"), "earlier");
  Restart();
  EXPECT_EQ(ReadFile(session.home.File("files/0A1F.bin")), "earlier");
}

TEST_F(StartUpTest, FilesFolderThatCannotBeMadeIsNoObstacle) {
  fs::remove_all(session.home.File("files"));
  WriteFile(session.home.File("files"), "a file, not a folder");
  // The hidden button is the sign that start-up still applied conf.ini although the files folder
  // was blocked.
  WriteFile(session.home.File("conf.ini"), "SCREENSHOT=no\n");
  Restart();
  EXPECT_EQ(ReadFile(session.home.File("files")), "a file, not a folder");
  EXPECT_EQ(Json()["SnapshotButtonVisible"], false);
  EXPECT_TRUE(session.messages.shown.empty());
}

}  // namespace
}  // namespace morvik::testing
