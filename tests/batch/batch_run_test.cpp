// BatchRun: the actions of a command line run on one session, boxes printed and kept.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/state_json.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::batch {
namespace {

using nlohmann::json;
using testing::KissRecording;
using testing::TelemetryFrame;
using testing::TempDir;

class BatchRunTest : public ::testing::Test {
 protected:
  BatchRunTest() { session.StartUp(); }

  bool Run(std::string name, std::vector<std::string> arguments = {}) {
    return run.Run(Action{std::move(name), std::move(arguments)});
  }
  json StateOnOut() {
    out.str("");
    EXPECT_TRUE(Run("state"));
    return json::parse(out.str());
  }
  std::string FiveRecords() {
    KissRecording recording;
    for (int i = 1; i <= 5; ++i) {
      recording.Timestamp("2026-03-14 10:21:0" + std::to_string(i))
          .Frame(TelemetryFrame().Raw(6, i).Raw(9, 8120).Ax25());
    }
    recording.WriteTo(inputs.File("five.kss"));
    return inputs.File("five.kss");
  }

  TempDir home;
  TempDir inputs;
  std::ostringstream out;
  std::ostringstream err;
  BatchMessages messages{err};
  BatchDialogs dialogs;
  NoEventPump events;
  Seams seams{messages, events, dialogs};
  Session session{seams, ProgramPaths{home.Path()}, ','};
  BatchRun run{session, dialogs, messages, out, err};
};

TEST_F(BatchRunTest, StateGoesToStandardOutputAsOneJsonObject) {
  ASSERT_TRUE(Run("state"));
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const json parsed = json::parse(text);
  EXPECT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed["RecordCount"], 0);
  EXPECT_EQ(parsed["NameLabels"][0], "uptime             ");
  EXPECT_TRUE(err.str().empty());
}

TEST_F(BatchRunTest, StateToAFileWritesTheSameJsonAndNothingOnStandardOutput) {
  const std::string file = inputs.File("state.json");
  ASSERT_TRUE(Run("state", {file}));
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(json::parse(testing::ReadFile(file)), StateOnOut());
}

TEST_F(BatchRunTest, StateToAnUnwritablePlaceFailsWithAMessage) {
  const std::string file = inputs.File("no such folder/state.json");
  EXPECT_FALSE(Run("state", {file}));
  EXPECT_NE(err.str().find("cannot write " + file), std::string::npos);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(BatchRunTest, OpenKissLoadsTheFilesAndTheOtherActionsActOnThem) {
  ASSERT_TRUE(Run("open-kiss", {FiveRecords()}));
  ASSERT_TRUE(Run("slider", {"3"}));
  ASSERT_TRUE(Run("channel", {"9"}));
  const json state = StateOnOut();
  EXPECT_EQ(state["RecordCount"], 5);
  EXPECT_EQ(state["RecordCounter"], "#3 / 5");
  EXPECT_EQ(state["RecordSlider"]["Position"], 3);
  EXPECT_EQ(state["ValueBoxes"][6], "3");
  EXPECT_EQ(state["ValueBoxes"][9], "8,12");
  EXPECT_EQ(state["SelectedChannel"], 9);
  EXPECT_EQ(state["ValueBoxColours"][9], "#FFFFC0");
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(BatchRunTest, ClickChannelBarBoxRedrawsAsALine) {
  ASSERT_TRUE(Run("open-kiss", {FiveRecords()}));
  ASSERT_TRUE(Run("click", {"ChannelBarBox"}));
  const json state = StateOnOut();
  EXPECT_EQ(state["ChannelBarBox"], false);
  EXPECT_EQ(state["ChannelChart"]["Type"], "line");
  EXPECT_EQ(state["ChannelChart"]["PenWidth"], 30);
  EXPECT_EQ(state["ChannelChart"]["Rows"].size(), 5u);
}

TEST_F(BatchRunTest, OpenKissWithoutFilesIsACancelledDialogThatChangesNothing) {
  ASSERT_TRUE(Run("open-kiss", {FiveRecords()}));
  const json before = StateOnOut();
  ASSERT_TRUE(Run("open-kiss"));
  EXPECT_EQ(StateOnOut(), before);
}

TEST_F(BatchRunTest, BoxesArePrintedOnStandardErrorAndKept) {
  const std::string missing = inputs.File("missing.kss");
  Run("open-kiss", {missing});
  const std::string text = "The following error with " + missing +
                           " occured: \r\nError # 2\r\nNo such file or directory";
  EXPECT_EQ(err.str(), "Open Error: " + text + "\n");
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].title, "Open Error");
  EXPECT_EQ(messages.Shown()[0].text, text);
  EXPECT_TRUE(messages.AnyError());
  EXPECT_EQ(StateOnOut()["Messages"][0]["Icon"], "error");
}

TEST(BatchDialogsTest, AnswersTheNextDialogOnceThenCancels) {
  BatchDialogs dialogs;
  dialogs.AnswerNext({"/d/b.kss", "/d/A.kss"});
  const FileChoice first = dialogs.ChooseFiles({"*.kss", true});
  EXPECT_EQ(first.outcome, FileChoice::Outcome::kChosen);
  EXPECT_EQ(first.paths, (std::vector<std::string>{"/d/b.kss", "/d/A.kss"}));
  EXPECT_EQ(dialogs.ChooseFiles({"*.kss", true}).outcome, FileChoice::Outcome::kCancelled);
}

TEST(BatchMessagesTest, OnlyErrorBoxesCountAsErrors) {
  std::ostringstream err;
  BatchMessages messages(err);
  messages.Show("Morvik-1 telemetry decoder", "done", MessageIcon::kInformation);
  EXPECT_FALSE(messages.AnyError());
  EXPECT_EQ(err.str(), "Morvik-1 telemetry decoder: done\n");
  messages.Show("Open Error", "x", MessageIcon::kError);
  EXPECT_TRUE(messages.AnyError());
}

}  // namespace
}  // namespace morvik::batch
