// The three inputs end to end through morvik-batch: the sample pass as a SatNOGS export and as a
// KISS capture, the signal chart of its Continuum file, several KISS files, and a cancelled
// Continuum dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/batch_state.h"
#include "support/frame_builder.h"
#include "support/process.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using nlohmann::json;

// Runs the sample inputs through the batch program and checks the window state it prints as JSON.
// RunActions starts one process with a temporary program folder, expects exit status 0 and returns
// the parsed state, so whole states of two runs can be compared. The sample pass is loaded once
// from each format for a suite whose tests only read the results; the other tests run action lists
// of their own. kExamples has to stay above the paths built on it, as they are initialised in
// order of definition.
const std::string kExamples = ExamplesDir();
const std::string kKiss = kExamples + "/pass.kss";
const std::string kSatnogs = kExamples + "/pass_satnogs.csv";
const std::string kContinuum = kExamples + "/pass_continuum.csv";

json RunActions(const std::vector<std::string>& actions) {
  TempDir home;
  std::vector<std::string> args{"--home", home.Path(), "--decimal-separator", "."};
  args.insert(args.end(), actions.begin(), actions.end());
  const ProcessResult result = RunBatch(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;
  json state = StateOf(result);
  // Each run has a program folder of its own.
  state.erase("SnapshotFolder");
  state["Archive"].erase("Path");
  return state;
}

// The sample pass loaded once each way for the whole suite.
class InputsBatchPassTest : public ::testing::Test {
 protected:
  // A load costs a whole process run, so both results live in static pointers and the tests see
  // them through const references only.
  static void SetUpTestSuite() {
    kiss_ = new json(RunActions({"open-kiss", kKiss, ";", "state"}));
    satnogs_ = new json(RunActions({"open-satnogs", kSatnogs, ";", "state"}));
  }
  static void TearDownTestSuite() {
    delete kiss_;
    delete satnogs_;
  }
  static const json& Kiss() { return *kiss_; }
  static const json& Satnogs() { return *satnogs_; }

 private:
  static json* kiss_;
  static json* satnogs_;
};

json* InputsBatchPassTest::kiss_ = nullptr;
json* InputsBatchPassTest::satnogs_ = nullptr;

TEST_F(InputsBatchPassTest, SatnogsExportGivesTheRecordsOfTheKissCapture) {
  ASSERT_EQ(Kiss()["RecordCount"], 300);
  ASSERT_EQ(Satnogs()["RecordCount"], 300);
  ASSERT_EQ(Satnogs()["Records"].size(), 300u);
  for (std::size_t i = 0; i < 300; ++i) {
    const json& s = Satnogs()["Records"][i];
    const json& k = Kiss()["Records"][i];
    EXPECT_EQ(s["Values"], k["Values"]) << "record " << i + 1;
    // The export's times carry a suffix: "2026-03-14 10:21:00" of the capture reads "2026-03-14
    // 10:21:00 UTC" here.
    EXPECT_EQ(s["Timestamp"].get<std::string>(), k["Timestamp"].get<std::string>() + " UTC")
        << "record " << i + 1;
  }
  EXPECT_EQ(Satnogs()["LastHeading"], Kiss()["LastHeading"]);
  EXPECT_EQ(Satnogs()["Messages"], json::array());
  EXPECT_EQ(Satnogs()["BadLinesLabel"], "");
}

TEST_F(InputsBatchPassTest, SatnogsExportGivesTheFragmentsAndFilesOfTheKissCapture) {
  EXPECT_EQ(Satnogs()["FragmentStore"], Kiss()["FragmentStore"]);
  EXPECT_EQ(Satnogs()["FileCatalogue"], Kiss()["FileCatalogue"]);
  EXPECT_EQ(Satnogs()["FileCatalogue"].size(), 2u);
  EXPECT_EQ(Satnogs()["TelemetryDump"], Kiss()["TelemetryDump"]);
  // The newest frame of the pass is the last one both readers took.
  EXPECT_EQ(Satnogs()["FrameHexText"], Kiss()["FrameHexText"]);
  EXPECT_EQ(Satnogs()["FrameLength"], Kiss()["FrameLength"]);
}

TEST_F(InputsBatchPassTest, SatnogsLoadEndsInTheSameWindowAsAKissLoad) {
  EXPECT_EQ(Satnogs()["RecordSlider"], Kiss()["RecordSlider"]);
  EXPECT_TRUE(Satnogs()["RecordSlider"]["Enabled"].get<bool>());
  EXPECT_EQ(Satnogs()["RecordCounter"], "#1 / 300");
  EXPECT_EQ(Satnogs()["SelectedChannel"], 22);
  EXPECT_EQ(Satnogs()["ChannelChart"]["Rows"], Kiss()["ChannelChart"]["Rows"]);
  EXPECT_EQ(Satnogs()["ValueBoxes"], Kiss()["ValueBoxes"]);
  // The progress and the input path differ between the two readers, so they are compared with
  // fixed values instead of the KISS state.
  EXPECT_EQ(Satnogs()["LoadProgress"]["Value"], 0);
  EXPECT_EQ(Satnogs()["LoadProgress"]["Maximum"], 355);
  EXPECT_EQ(Satnogs()["CurrentInputFile"], kSatnogs);
  EXPECT_EQ(Satnogs()["InputFileList"], json::array({kSatnogs}));
}

// One click has to leave each box off. With CompletePassBox off the chart has a row per record,
// not per sample: 600 samples, but 300 rows.
TEST(InputsBatchTest, ContinuumSamplesChartedPerRecordWithOffsetAsALine) {
  const json state = RunActions({"open-kiss", kKiss, ";", "open-continuum", kContinuum, ";",
                                 "click", "CompletePassBox", ";", "offset", "30", ";", "click",
                                 "SignalBarBox", ";", "state"});

  // The first level of every second of the pass.
  std::map<std::string, double> levels;
  const std::string content = ReadFile(kContinuum);
  std::size_t start = 0;
  // The step first moves start past the line end and then searches from there. Text after the last
  // "\r\n" is not read.
  for (std::size_t end = content.find("\r\n"); end != std::string::npos;
       start = end + 2, end = content.find("\r\n", start)) {
    const std::string line = content.substr(start, end - start);
    const std::size_t at = line.find(';');
    // emplace keeps the entry a key already has, so a later sample of the same second does not
    // replace the first. The key is the 19 characters up to the seconds, the level the number
    // after the semicolon.
    levels.emplace(line.substr(0, 19), std::strtod(line.c_str() + at + 1, nullptr));
  }
  ASSERT_EQ(levels.size(), 600u);

  EXPECT_FALSE(state["CompletePassBox"].get<bool>());
  EXPECT_FALSE(state["SignalBarBox"].get<bool>());
  EXPECT_EQ(state["SignalOffset"], 30);
  EXPECT_EQ(state["SignalSamples"].size(), 600u);
  const json& chart = state["SignalChart"];
  EXPECT_EQ(chart["Type"], "line");
  EXPECT_EQ(chart["PenWidth"], 50);
  EXPECT_EQ(chart["Legend"], "RF");
  EXPECT_EQ(chart["LabelSpacing"], 0);
  ASSERT_EQ(chart["Rows"].size(), 300u);
  ASSERT_EQ(chart["Labels"].size(), 300u);
  for (std::size_t i = 0; i < 300; ++i) {
    const std::string timestamp = state["Records"][i]["Timestamp"].get<std::string>();
    const auto level = levels.find(timestamp.substr(0, 19));
    ASSERT_NE(level, levels.end()) << timestamp;
    ASSERT_TRUE(chart["Rows"][i].is_number()) << i;
    // The offset is added to the sample of the record's own second: a level of -80 would be
    // charted as -50. The tolerance covers rounding.
    EXPECT_NEAR(chart["Rows"][i].get<double>(), level->second + 30, 1e-9) << i;
    EXPECT_EQ(chart["Labels"][i], timestamp.substr(11, 5)) << i;
  }
  EXPECT_EQ(state["CurrentInputFile"], kContinuum);
  EXPECT_EQ(state["StatusLine"], kContinuum);
  EXPECT_FALSE(state["LoadProgress"]["Visible"].get<bool>());
  // The Continuum command leaves the records of the KISS load as they were.
  EXPECT_EQ(state["RecordCount"], 300);
  EXPECT_EQ(state["InputFileList"], json::array({kKiss}));
}

// Channel 6 shows the order: a.kss holds 1 and 2, B.kss 3 to 5. Command line order would give 3,
// 4, 5, 1, 2, and so would a comparison by bytes, where "B" comes before "a".
TEST(InputsBatchTest, OpenKissWithTwoFilesReadsBothInPathOrderIgnoringCase) {
  TempDir dir;
  const std::string upper = dir.File("B.kss");
  KissRecording recording;
  for (int i = 3; i <= 5; ++i) {
    recording.Timestamp("2026-03-14 10:22:0" + std::to_string(i))
        .Frame(TelemetryFrame().Raw(6, i).Ax25());
  }
  recording.WriteTo(upper);
  const std::string lower = dir.File("a.kss");
  KissRecording()
      .Timestamp("2026-03-14 10:21:01")
      .Frame(TelemetryFrame().Raw(6, 1).Ax25())
      .Frame(TelemetryFrame().Raw(6, 2).Ax25())
      .WriteTo(lower);

  const json state = RunActions({"open-kiss", upper, lower, ";", "state"});
  ASSERT_EQ(state["RecordCount"], 5);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(state["Records"][i]["Values"][6], static_cast<double>(i + 1)) << i;
  }
  EXPECT_EQ(state["Records"][4]["Timestamp"], "2026-03-14 10:22:05");
  EXPECT_EQ(state["InputFileList"], json::array({lower, upper}));
  EXPECT_EQ(state["CurrentInputFile"], upper);
  EXPECT_EQ(state["RecordCounter"], "#1 / 5");
}

TEST(InputsBatchTest, OpenContinuumWithoutFileIsACancelledDialog) {
  const json loaded = RunActions({"open-continuum", kContinuum, ";", "state"});
  const json cancelled =
      RunActions({"open-continuum", kContinuum, ";", "open-continuum", ";", "state"});
  ASSERT_EQ(loaded["SignalSamples"].size(), 600u);

  EXPECT_EQ(cancelled["CurrentInputFile"], "");
  EXPECT_EQ(cancelled["StatusLine"], "");
  EXPECT_FALSE(cancelled["LoadProgress"]["Visible"].get<bool>());
  // Only two fields of the copy are replaced before the whole states are compared, so a cancelled
  // dialog that dropped samples or touched another field would fail here.
  json expected = loaded;
  expected["CurrentInputFile"] = "";
  expected["StatusLine"] = "";
  EXPECT_EQ(cancelled, expected);

  // At the first command of a run it changes nothing but the (empty) file name.
  EXPECT_EQ(RunActions({"open-continuum", ";", "state"}), RunActions({"state"}));
}

}  // namespace
}  // namespace morvik::testing
