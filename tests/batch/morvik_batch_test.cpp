// morvik-batch as a program: its command line, exit status, output and the files it writes, and
// the sample pass of examples/ decoded end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_actions.h"
#include "batch/batch_state.h"
#include "input/kiss_framer.h"
#include "support/frame_builder.h"
#include "support/output_targets.h"
#include "support/process.h"
#include "support/test_paths.h"
#include "support/test_session.h"
#include "text/program_info.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Args = std::vector<std::string>;

// Starts morvik-batch as a separate process and judges it by what a caller sees: exit status, the
// two output streams and the files left behind. Small KISS recordings are built in temporary
// folders, and the printed state is parsed as JSON to look into the window. One test loads the
// same recording in a session inside the test process, to compare numbers bit by bit. The sample
// pass is loaded once for its suite, whose tests share that result and its program folder, and the
// last test writes the examples anew and compares them with the committed ones.
const std::string kExamples = ExamplesDir();

// Compares the bits, not the values: 0.0 and -0.0 count as different, and a NaN equals a NaN of
// the same bits, both unlike ==.
bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Counts line ends, so text after the last "\r\n" is not counted and an empty text gives 0.
int LinesOf(const std::string& text) {
  int count = 0;
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++count;
  return count;
}

// Channel 6 holds the number of the record, which lets a test tell which one is shown, and channel
// 9 holds raw 8120, shown as 8.12. The seconds are written as "0" and one digit, so the loop can
// go no further than 9. A second call in the same folder writes the same file again.
std::string FiveRecords(const TempDir& dir) {
  KissRecording recording;
  for (int i = 1; i <= 5; ++i) {
    recording.Timestamp("2026-03-14 10:21:0" + std::to_string(i))
        .Frame(TelemetryFrame().Raw(6, i).Raw(9, 8120).Ax25());
  }
  const std::string path = dir.File("five.kss");
  recording.WriteTo(path);
  return path;
}

// Only the header of a download of 768 bytes in fragments of 192, so four fragments are announced
// and none arrives. That is enough for an entry in files.txt, where the folder "img/" is left out
// of the name.
std::string Announcing(const TempDir& dir) {
  const std::string path = dir.File("announce.kss");
  KissRecording()
      .Frame(HeaderFragment(0x0A1F, 192, 768, {1, 2, 3, 4, 5, 6, 7, 8}, "img/pic.jpg"))
      .WriteTo(path);
  return path;
}

TEST(MorvikBatchTest, HelpPrintsTheUsage) {
  const ProcessResult result = RunBatch({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("usage: morvik-batch"), std::string::npos);
  EXPECT_TRUE(result.err.empty());
}

// The action names a file that does not exist. Running it would give an open error and status 1,
// so status 0 and an empty error stream show that it was skipped.
TEST(MorvikBatchTest, VersionPrintsTheProgramsVersionAndRunsNothing) {
  const ProcessResult result = RunBatch({"--version", "open-kiss", "missing.kss"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "morvik-batch " + std::string(kProgramVersion) + "\n");
  EXPECT_TRUE(result.err.empty());
}

TEST(MorvikBatchTest, MarkdownActionsPrintsTheReadmeTableOfActions) {
  const ProcessResult result = RunBatch({"--markdown-actions"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, batch::ActionsMarkdown());
  EXPECT_TRUE(result.err.empty());
}

class MorvikBatchBadLineTest : public ::testing::TestWithParam<Args> {};

// The problem on one line and where to read more, not the whole help.
TEST_P(MorvikBatchBadLineTest, ExitsWithTwoAndOneLineAndRunsNoAction) {
  TempDir dir;
  // The folder is named but not created. Its absence after the run shows that the program stopped
  // before it set up anything.
  const std::string home = dir.File("home");
  Args args{"--home", home};
  args.insert(args.end(), GetParam().begin(), GetParam().end());
  const ProcessResult result = RunBatch(args);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err.rfind("morvik-batch: ", 0), 0u) << result.err;
  // Two line ends are the problem's own and that of the pointer to the help; a third would mean
  // that more was printed.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
  EXPECT_TRUE(result.err.ends_with("\nsee morvik-batch --help\n")) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_FALSE(fs::exists(home));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MorvikBatchBadLineTest,
    ::testing::Values(Args{"state", ";", "frobnicate"}, Args{"state", ";", "channel", "45"},
                      Args{"state", ";", "click", "Foo"}, Args{"--decimal-separator", "x", "state"},
                      Args{"--decimal-separator", ";", "state"}, Args{"state", "a", "b"},
                      Args{"state", ";", ";", "check-limits"}, Args{";", "check-limits"},
                      Args{"tle", ";", "state"}, Args{"passes-ahead", "-1"}));

// check-limits in a script: status 1 with the number of alarms on standard error when the limits
// of the program folder find any, 0 otherwise; a bad line of limits.ini alone is no error.
struct CheckLimitsCase {
  // Null means that no limits.ini is written, which is a case of its own beside a file without
  // alarms.
  const char* limits;
  int exitCode;
  const char* err;
};

class MorvikBatchCheckLimitsTest : public ::testing::TestWithParam<CheckLimitsCase> {};

TEST_P(MorvikBatchCheckLimitsTest, ExitStatusTellsWhetherThereAreAlarms) {
  const CheckLimitsCase& c = GetParam();
  TempDir dir;
  fs::create_directory(dir.File("home"));
  if (c.limits != nullptr) WriteFile(dir.File("home/limits.ini"), c.limits);
  const ProcessResult result = RunBatch(
      {"--home", dir.File("home"), "open-kiss", kExamples + "/pass.kss", ";", "check-limits"});
  EXPECT_EQ(result.exitCode, c.exitCode);
  EXPECT_EQ(result.err, c.err);
}

// The third number of a line gives yellow alarms and the fourth red ones: 30 and 40 find nothing,
// 25 and 27 find 3 yellow and 1 red, and 27.5 with the fourth left empty finds yellow only. "CPU"
// is no channel although "CPU temp" is. Such a line is reported by its number and skipped, the
// other lines still count, and the status depends on the alarms alone.
INSTANTIATE_TEST_SUITE_P(
    Limits, MorvikBatchCheckLimitsTest,
    ::testing::Values(
        CheckLimitsCase{nullptr, 0, ""}, CheckLimitsCase{"CPU temp = , , 30, 40\n", 0, ""},
        CheckLimitsCase{"CPU temp = , , 25, 27\n", 1, "Limits: 4 alarms: 1 red, 3 yellow\n"},
        CheckLimitsCase{"16 = , , 27.5, \nCPU = 1\n", 1,
                        "Limits: limits.ini: 1 line skipped\nline 2: \"CPU\" is not a channel (a "
                        "number 0 to 43 or a name as the window shows it)\n"
                        "Limits: 2 alarms: 2 yellow\n"},
        CheckLimitsCase{"CPU = 1\n", 0,
                        "Limits: limits.ini: 1 line skipped\nline 1: \"CPU\" is not a channel (a "
                        "number 0 to 43 or a name as the window shows it)\n"}));

// The error has to appear twice, on standard error and in the state's messages. That the state is
// printed at all shows that the failed load did not end the run; it only turns the exit status
// into 1.
TEST(MorvikBatchTest, MissingInputFileShowsAnOpenErrorAndTheNextActionsStillRun) {
  TempDir dir;
  const std::string missing = dir.File("missing.kss");
  const ProcessResult result =
      RunBatch({"--home", dir.File("home"), "open-kiss", missing, ";", "state"});
  const std::string text = "The following error with " + missing +
                           " occured: \r\nError # 2\r\nNo such file or directory";

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Open Error: " + text + "\n"), std::string::npos);
  const json state = StateOf(result);
  ASSERT_EQ(state["Messages"].size(), 1u);
  EXPECT_EQ(state["Messages"][0]["Title"], "Open Error");
  EXPECT_EQ(state["Messages"][0]["Text"], text);
  EXPECT_EQ(state["Messages"][0]["Icon"], "error");
  EXPECT_EQ(state["SelectedChannel"], 22);
  EXPECT_TRUE(fs::exists(dir.File("home/files.txt")));
}

// The issue's case: with the example station, its NORAD number and the sample elements, the sample
// pass's azimuth and elevation rise and fall through the pass, and its illumination is there.
TEST(MorvikBatchTest, TheSamplePassSeesTheSatelliteRiseAndSetOverTheStation) {
  TempDir dir;
  const ProcessResult result = RunBatch({"--home",
                                         dir.File("home"),
                                         "station",
                                         "QX0TST",
                                         "49.73145",
                                         "-8.95564",
                                         ";",
                                         "norad",
                                         "99999",
                                         ";",
                                         "tle",
                                         kExamples + "/morvik1.tle",
                                         ";",
                                         "open-kiss",
                                         kExamples + "/pass.kss",
                                         ";",
                                         "passes-ahead",
                                         "24",
                                         ";",
                                         "state"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;
  const json state = StateOf(result);
  const json& records = state["Records"];
  ASSERT_EQ(records.size(), 300u);
  std::vector<double> elevations;
  for (const json& record : records) {
    ASSERT_EQ(record["Values"].size(), 45u);
    elevations.push_back(record["Values"][43]);
    EXPECT_EQ(record["Values"][44], 100);
  }
  const auto top = std::max_element(elevations.begin(), elevations.end()) - elevations.begin();
  EXPECT_GT(elevations[static_cast<std::size_t>(top)], 50);
  EXPECT_TRUE(std::is_sorted(elevations.begin(), elevations.begin() + top + 1));
  EXPECT_TRUE(std::is_sorted(elevations.begin() + top, elevations.end(), std::greater<>()));
  EXPECT_GT(records[299]["Values"][42].get<double>(), records[0]["Values"][42].get<double>());
  EXPECT_EQ(state["Orbit"]["Epoch"], "2026-03-11T08:50:10Z");
  EXPECT_EQ(state["Orbit"]["CatalogueNumber"], 99999);
  EXPECT_EQ(state["ValueBoxes"][44], "100.00");
  EXPECT_EQ(ReadFile(dir.File("home/tle.txt")), ReadFile(kExamples + "/morvik1.tle"));
  // From now on: every pass ends after the start of this minute and begins within the hours.
  const json& passes = state["PassesAhead"];
  ASSERT_FALSE(passes.empty());
  for (const json& pass : passes) {
    const std::string start = pass["Start"];
    ASSERT_EQ(start.size(), 20u) << start;
    EXPECT_EQ(start[10], 'T');
    EXPECT_EQ(start.back(), 'Z');
    EXPECT_LT(start, pass["Highest"].get<std::string>());
    EXPECT_LT(pass["Highest"].get<std::string>(), pass["End"].get<std::string>());
    EXPECT_GT(pass["MaxElevation"].get<double>(), 0);
    EXPECT_LE(pass["MaxElevation"].get<double>(), 90);
  }
}

// A file that is no TLE file: the box names its bad line, the status is 1, the next actions run.
TEST(MorvikBatchTest, ABadTleFileIsRefusedWithStatusOne) {
  TempDir dir;
  const ProcessResult result =
      RunBatch({"--home", dir.File("home"), "tle", kExamples + "/pass.kss", ";", "state"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Orbit: " + kExamples + "/pass.kss: line 1: "), std::string::npos)
      << result.err;
  const json state = StateOf(result);
  EXPECT_EQ(state["Orbit"]["Epoch"], "");
  EXPECT_EQ(state["PassesAhead"], json::array());
  EXPECT_FALSE(fs::exists(dir.File("home/tle.txt")));
}

TEST(MorvikBatchTest, StateGoesToStandardOutputOrToAFile) {
  TempDir dir;
  const std::string file = dir.File("state.json");
  const ProcessResult toFile =
      RunBatch({"--home", dir.File("home"), "open-kiss", FiveRecords(dir), ";", "state", file});
  EXPECT_EQ(toFile.exitCode, 0);
  EXPECT_TRUE(toFile.out.empty());
  EXPECT_TRUE(toFile.err.empty());
  const json written = json::parse(ReadFile(file));
  EXPECT_EQ(written["RecordCount"], 5);

  // The same program folder is used again on purpose: the state contains a path that depends on
  // it, and the two states are compared whole.
  const ProcessResult toOut =
      RunBatch({"--home", dir.File("home"), "open-kiss", FiveRecords(dir), ";", "state"});
  EXPECT_EQ(toOut.exitCode, 0);
  EXPECT_EQ(StateOf(toOut), written);
}

TEST(MorvikBatchTest, AFileThatCannotBeWrittenMakesTheExitStatusOneAndTheNextActionsStillRun) {
  TempDir dir;
  const std::string input = FiveRecords(dir);
  // Neither the export's name nor its keeping name holds an earlier export: neither is replaced.
  WriteFile(dir.File("five.csv"), "a recording of another program\r\n");
  // The export of five.kss would go to five.csv, or to five_export.csv if that name is taken. With
  // both taken by foreign files write-csv has nowhere to go and fails.
  WriteFile(dir.File("five_export.csv"), "a file of the user's\r\n");

  const ProcessResult result = RunBatch({"--home", dir.File("home"), "open-kiss", input, ";",
                                         "write-csv", ";", "write-tlm", ";", "state"});

  EXPECT_EQ(result.exitCode, 1);
  const json state = StateOf(result);
  // The failed export adds no message to the state; here it shows only in the exit status. The
  // status line belongs to write-tlm, which ran after it.
  EXPECT_TRUE(state["Messages"].empty());
  EXPECT_EQ(state["StatusLine"], dir.File("five.tlm") + " has been written");
  EXPECT_EQ(ReadFile(dir.File("five.csv")), "a recording of another program\r\n");
  EXPECT_EQ(ReadFile(dir.File("five_export.csv")), "a file of the user's\r\n");
}

// An export or filled file with nothing to write it from says so, and a script sees it failed;
// the actions after it still run.
TEST(MorvikBatchTest, NothingToWriteIsSaidOnStandardErrorWithStatusOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"write-csv", "write-csv: nothing to write, no recording is loaded"},
      {"write-tlm", "write-tlm: nothing to write, no recording is loaded"},
      {"write-mag", "write-mag: nothing to write, no recording is loaded"},
      {"write-alarms", "write-alarms: nothing to write, no recording is loaded"},
      {"write-filled", "write-filled: nothing to write, no file is reassembled"},
  };
  for (const auto& [action, said] : cases) {
    TempDir dir;
    const ProcessResult result =
        RunBatch({"--home", dir.File("home"), action, ";", "slider", "1", ";", "state"});
    EXPECT_EQ(result.exitCode, 1) << action;
    EXPECT_EQ(result.err, std::string("morvik-batch: ") + said + "\n");
    EXPECT_FALSE(StateOf(result).empty()) << action;
  }
}

// /dev/stdout leads to the pipe the output goes into, a name no link can be read as.
TEST(MorvikBatchTest, StateToDevStdoutGoesIntoThePipeOfTheOutput) {
  TempDir dir;
  const ProcessResult toDevice = RunBatch(
      {"--home", dir.File("home"), "open-kiss", FiveRecords(dir), ";", "state", "/dev/stdout"});
  EXPECT_EQ(toDevice.exitCode, 0);
  EXPECT_EQ(toDevice.err, "");
  const ProcessResult toOut =
      RunBatch({"--home", dir.File("home"), "open-kiss", FiveRecords(dir), ";", "state"});
  // The raw texts are compared, not the parsed states, so both ways have to give the same bytes.
  EXPECT_EQ(toDevice.out, toOut.out);
}

// "Save as..." of the preview into a null device writes into it and leaves it a device; into a
// folder it fails with status 1, and the StatusLine says why.
TEST(MorvikBatchTest, SavePreviewWritesIntoADeviceAndRefusesAFolder) {
  const auto& kinds = OutputTargetKinds();
  const auto kind = [&kinds](std::string_view label) {
    return *std::find_if(kinds.begin(), kinds.end(),
                         [label](const OutputTargetKind& k) { return k.label == label; });
  };
  TempDir dir;
  const std::string device = kind("NullDevice").make(dir, "null").path;
  const std::string folder = kind("Folder").make(dir, "folder").path;
  const Args choose = {"--home",       dir.File("home"), "open-kiss", kExamples + "/pass.kss", ";",
                       "select-entry", "0A1F",           ";",         "save-preview"};

  Args toDevice = choose;
  toDevice.insert(toDevice.end(), {device, ";", "state"});
  const ProcessResult written = RunBatch(toDevice);
  EXPECT_EQ(written.exitCode, 0);
  EXPECT_EQ(StateOf(written)["StatusLine"],
            "saved 0A1F as " + device + ": 7734 bytes, 384 of them missing, written as zeros");
  EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);

  Args toFolder = choose;
  toFolder.insert(toFolder.end(), {folder, ";", "state"});
  const ProcessResult refused = RunBatch(toFolder);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(StateOf(refused)["StatusLine"], "cannot write " + folder + ": it is a folder");
  EXPECT_EQ(fs::symlink_status(folder).type(), fs::file_type::directory);
}

// Each action works on what the ones before it left: the load gives five records, the slider picks
// the third, whose channel 6 is 3, and the channel action changes the chart but not the record.
// Raw 8120 shows as "8,12" because of the comma option.
TEST(MorvikBatchTest, ActionsSeparatedBySemicolonsRunInOrder) {
  TempDir dir;
  const ProcessResult result =
      RunBatch({"--home", dir.File("home"), "--decimal-separator", ",", "open-kiss",
                FiveRecords(dir), ";", "slider", "3", ";", "channel", "9", ";", "state"});
  EXPECT_EQ(result.exitCode, 0);
  const json state = StateOf(result);
  EXPECT_EQ(state["RecordCounter"], "#3 / 5");
  EXPECT_EQ(state["RecordSlider"]["Position"], 3);
  EXPECT_EQ(state["ValueBoxes"][6], "3");
  EXPECT_EQ(state["ValueBoxes"][9], "8,12");
  EXPECT_EQ(state["SelectedChannel"], 9);
  EXPECT_EQ(state["ChannelChartCaption"], "nice battery        (V)");
}

TEST(MorvikBatchTest, DecimalSeparatorOptionChoosesThePoint) {
  TempDir dir;
  const ProcessResult result = RunBatch({"--home", dir.File("home"), "--decimal-separator", ".",
                                         "open-kiss", FiveRecords(dir), ";", "state"});
  EXPECT_EQ(StateOf(result)["ValueBoxes"][9], "8.12");
}

TEST(MorvikBatchTest, HomeOptionIsTheProgramFolder) {
  TempDir dir;
  const std::string home = dir.File("home");
  const std::string other = dir.File("environment home");
  // Both ways to name the folder are given with different paths, so the option has to win over the
  // environment. No action asks for files.txt; loading the recording is enough to have it written.
  const ProcessResult result =
      RunBatch({"--home", home, "open-kiss", Announcing(dir)}, {"MORVIK_HOME=" + other});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(home + "/files.txt"), "0A1F | pic.jpg | 768\r\n");
  EXPECT_FALSE(fs::exists(other + "/files.txt"));
}

TEST(MorvikBatchTest, EnvironmentNamesTheProgramFolderWithoutHomeOption) {
  TempDir dir;
  const std::string home = dir.File("environment home");
  const ProcessResult result = RunBatch({"open-kiss", Announcing(dir)}, {"MORVIK_HOME=" + home});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFile(home + "/files.txt"), "0A1F | pic.jpg | 768\r\n");
}

TEST(MorvikBatchTest, EightBitBytesBecomeTheUnicodeCharactersOfTheSameValue) {
  TempDir dir;
  const std::string path = dir.File("beacon.kss");
  // The literal is split before the "e" because a hex escape takes every hex digit that follows:
  // "\xDFe" would be read as one character. The bytes FC and DF have to become U+00FC and U+00DF
  // in the log, and the final "\r" a full line end.
  KissRecording()
      .Timestamp("2026-03-14 10:21:00")
      .Frame(BeaconFrame("Morvik-1: Gr\xFC\xDF"
                         "e \xE9t\xE9\r"))
      .WriteTo(path);
  const ProcessResult result =
      RunBatch({"--home", dir.File("home"), "open-kiss", path, ";", "state"});
  EXPECT_EQ(result.exitCode, 0);
  const json state = StateOf(result);
  EXPECT_EQ(state["BeaconLog"],
            "2026-03-14 10:21:00: Morvik-1: Gr\u00FC\u00DF"
            "e \u00E9t\u00E9\r\n");
  // The hex view still shows the bytes as received, not their UTF-8 form.
  EXPECT_NE(state["FrameHexText"].get<std::string>().find(" FC DF "), std::string::npos);
}

TEST(MorvikBatchTest, NumbersReadBackAsTheDoublesTheSessionHolds) {
  TempDir dir;
  const std::string path = dir.File("values.kss");
  KissRecording recording;
  // One row per record, with negative and large raw values among them, so that the decoded numbers
  // put the JSON text to the test.
  const int raws[][4] = {{67, 12345, 60, 80}, {71, -98765, -1234, 5}, {3, 3225600, 28000, -27999}};
  for (const auto& raw : raws) {
    recording.Frame(TelemetryFrame()
                        .Raw(11, raw[0])
                        .Raw(29, raw[1])
                        .Raw(22, raw[2])
                        .Raw(23, raw[3])
                        .Raw(24, 9000)
                        .Raw(28, -21)
                        .Raw(19, 13107)
                        .Ax25());
  }
  recording.WriteTo(path);

  TestSession session;
  session.LoadKiss({path});
  const ProcessResult result =
      RunBatch({"--home", dir.File("home"), "open-kiss", path, ";", "state"});
  const json state = StateOf(result);

  const RecordStore& records = InspectState(session).decoder.Records();
  ASSERT_EQ(state["Records"].size(), 3u);
  for (std::int64_t n = 1; n <= 3; ++n) {
    // Records count from 1 in the store but from 0 in the JSON array, hence n - 1 on this side
    // only.
    const json& values = state["Records"][static_cast<std::size_t>(n - 1)]["Values"];
    ASSERT_EQ(values.size(), 44u);
    for (std::size_t c = 0; c < 44; ++c) {
      EXPECT_TRUE(SameDouble(values[c].get<double>(), records.Value(n, static_cast<int>(c))))
          << "record " << n << " channel " << c;
    }
  }
  EXPECT_TRUE(
      SameDouble(state["LastHeading"].get<double>(), InspectState(session).decoder.LastHeading()));
}

// ---- The sample pass ----------------------------------------------------------------------------

class FrameTotal final : public KissFrameSink {
 public:
  // Adds up the bytes the framer hands over, whatever station the frame comes from.
  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t) override { total += kept.size(); }
  std::int64_t total = 0;
};

// The program is run once for the suite. The folder has to live as long as the tests, because one
// of them reads files.txt from it, and the result is kept beside the state for its exit status and
// error stream.
class SamplePassTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new TempDir;
    result_ = new ProcessResult(
        RunBatch({"--home", home_->Path(), "open-kiss", kExamples + "/pass.kss", ";", "state"}));
    state_ = new json(json::parse(result_->out));
  }
  static void TearDownTestSuite() {
    delete state_;
    delete result_;
    delete home_;
  }
  const json& State() const { return *state_; }

  static TempDir* home_;
  static ProcessResult* result_;
  static json* state_;
};

TempDir* SamplePassTest::home_ = nullptr;
ProcessResult* SamplePassTest::result_ = nullptr;
json* SamplePassTest::state_ = nullptr;

TEST_F(SamplePassTest, LoadsWithoutAnyMessage) {
  EXPECT_EQ(result_->exitCode, 0);
  EXPECT_TRUE(result_->err.empty());
  EXPECT_EQ(State()["Messages"], json::array());
}

TEST_F(SamplePassTest, Holds300TelemetryRecordsTwoSecondsApart) {
  EXPECT_EQ(State()["RecordCount"], 300);
  const json& records = State()["Records"];
  ASSERT_EQ(records.size(), 300u);
  EXPECT_EQ(records[0]["Timestamp"], "2026-03-14 10:21:00");
  EXPECT_EQ(records[299]["Timestamp"], "2026-03-14 10:30:58");
  EXPECT_EQ(records[0]["Values"][0], 266400.0);
  EXPECT_EQ(records[0]["Values"][1], 1773483660.0);
  // 300 records have 299 steps of 2 seconds between them, which makes 598 seconds, or 10:21:00 to
  // 10:30:58. Channel 1 counts in Unix seconds and has to move by the same amount.
  EXPECT_EQ(records[299]["Values"][1], 1773483660.0 + 598);
  EXPECT_EQ(records[299]["Values"][6], 1499.0);
  // The dump has two lines more than there are records.
  EXPECT_EQ(LinesOf(State()["TelemetryDump"].get<std::string>()), 2 + 300);
}

TEST_F(SamplePassTest, WindowShowsTheFirstRecordAndChannel22) {
  EXPECT_EQ(State()["RecordCounter"], "#1 / 300");
  EXPECT_EQ(State()["RecordSlider"],
            json::parse(R"({"Position": 1, "Maximum": 300, "Enabled": true})"));
  EXPECT_EQ(State()["TimeSpanLabel"], "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:30:58");
  EXPECT_EQ(State()["RecordTimeLabel"], "2026-03-14 10:21:00");
  // The text in brackets is worked out from the number: 266400 seconds are 3 days (259200) and 2
  // hours (7200).
  EXPECT_EQ(State()["ValueBoxes"][0], "266400  (3d 02:00:00)");
  EXPECT_EQ(State()["ValueBoxes"][1], "1773483660  (2026-03-14 10:21:00)");
  EXPECT_EQ(State()["SelectedChannel"], 22);
  const json& chart = State()["ChannelChart"];
  EXPECT_EQ(chart["Type"], "bar");
  EXPECT_EQ(chart["Rows"].size(), 300u);
  EXPECT_EQ(chart["LabelSpacing"], 8);
  EXPECT_EQ(chart["Labels"][0], "10:21:00");
  EXPECT_EQ(chart["Labels"][299], "10:30:58");
}

TEST_F(SamplePassTest, BeaconLogHoldsTheThirteenBeacons) {
  const std::string log = State()["BeaconLog"].get<std::string>();
  EXPECT_EQ(LinesOf(log), 13);
  EXPECT_EQ(log.rfind("2026-03-14 10:21:21: Morvik-1 de QX9ZZ bat=8.11V T=21.7C up=266420\r\n", 0),
            0u);
  EXPECT_NE(log.find(": Morvik-1: Gr\u00FC\u00DF"
                     "e an alle QTHs!\r\n"),
            std::string::npos);
}

TEST_F(SamplePassTest, CataloguesBothDownloads) {
  EXPECT_EQ(State()["FileCatalogue"],
            json::parse(R"(["0A1F | pass_0314.bmp | 7734", "0B02 | boot.txt | 142"])"));
  EXPECT_EQ(ReadFile(home_->File("files.txt")),
            "0A1F | pass_0314.bmp | 7734\r\n0B02 | boot.txt | 142\r\n");
  // Unlike the catalogue, the name box keeps the folder of the name.
  EXPECT_EQ(State()["FileNameBox"], "log/boot.txt");
}

TEST_F(SamplePassTest, FragmentStoreHoldsBothDownloadsWithoutPictureFragments5And17) {
  std::map<std::string, std::vector<std::string>> numbersById;
  for (const auto& entry : State()["FragmentStore"]) {
    const std::string text = entry.get<std::string>();
    // The id is cut from characters 38 to 41 and the number from 43 to 45. A shorter entry could
    // make substr throw.
    ASSERT_GE(text.size(), 58u);
    numbersById[text.substr(38, 4)].push_back(text.substr(43, 3));
  }
  std::vector<std::string> picture{"FFF"};
  for (int number = 0; number <= 40; ++number) {
    if (number == 5 || number == 17) continue;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", number);
    picture.push_back(digits);
  }
  // The picture's numbers 0 to 40 are 41, less the two lost ones and plus the entry FFF, which
  // makes 40. The second download has FFF and 000. The lists below are compared in order, so FFF
  // has to come first.
  EXPECT_EQ(State()["FragmentStore"].size(), 40u + 2u);
  EXPECT_EQ(numbersById["0A1F"], picture);
  EXPECT_EQ(numbersById["0B02"], (std::vector<std::string>{"FFF", "000"}));
  EXPECT_EQ(numbersById.size(), 2u);
}

TEST_F(SamplePassTest, FramesOfTheOtherStationAreReadButDropped) {
  const std::string dump = State()["TelemetryDump"].get<std::string>();
  const std::string log = State()["BeaconLog"].get<std::string>();
  EXPECT_EQ(log.find("Portable station"), std::string::npos);
  // DL1ABC as the source address: 88 98 62 82 84 86.
  EXPECT_EQ(dump.find("88 98 62 82 84 86"), std::string::npos);
  // AX.25 shifts address characters left by one bit, so "D", 0x44, is sent as 88. The store writes
  // its hex without spaces, unlike the dump, and needs a search text of its own.
  for (const auto& entry : State()["FragmentStore"]) {
    EXPECT_EQ(entry.get<std::string>().find("889862828486"), std::string::npos);
  }

  // Their bytes still count towards the progress, which covers every frame of the file.
  const std::string bytes = ReadFile(kExamples + "/pass.kss");
  KissFramer framer;
  FrameTotal total;
  // Framing the file here gives the expected value independently of the program. Finish has to
  // follow the last Feed. The maximum is the size of the file, while the value counts only the
  // bytes kept in frames.
  framer.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), total);
  framer.Finish(total);
  EXPECT_EQ(State()["LoadProgress"]["Maximum"], bytes.size());
  EXPECT_EQ(State()["LoadProgress"]["Value"], total.total);
  EXPECT_EQ(State()["LoadProgress"]["Visible"], false);
}

TEST(ExamplesTest, CommittedSamplesAreWhatTheToolWrites) {
  TempDir written;
  const ProcessResult result = RunProgram(MakeExamplesExecutable(), {written.Path()});
  ASSERT_EQ(result.exitCode, 0) << result.err;

  std::set<std::string> writtenNames;
  for (const auto& entry : fs::directory_iterator(written.Path())) {
    writtenNames.insert(entry.path().filename().string());
  }
  // The example limits and the satellite's elements are written by hand, for the recordings the
  // tool writes.
  std::set<std::string> committedNames;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    const std::string name = entry.path().filename().string();
    if (name != "limits.ini" && name != "morvik1.tle") committedNames.insert(name);
  }
  EXPECT_EQ(writtenNames, committedNames);
  for (const std::string& name : writtenNames) {
    if (!committedNames.count(name)) continue;
    EXPECT_TRUE(ReadFile(written.File(name)) == ReadFile(kExamples + "/" + name))
        << name << " differs from the committed sample";
  }
}

}  // namespace
}  // namespace morvik::testing
