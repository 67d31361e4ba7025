// BatchRun: the actions of a command line run on one session, boxes printed and kept.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/state_json.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::batch {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::KissRecording;
using testing::TelemetryFrame;
using testing::TempDir;
using testing::WriteFile;

// Drives one started session through BatchRun by action name and checks what comes back: JSON on
// one string stream, messages on another, and files on disk. The fixture holds the session and its
// collaborators, so actions run one after another in a test see each other's effects. The
// parameterised suites build on it: one gives the state action different kinds of path to write
// to, the other puts an obstacle where an action wants to write. Both compare the exact message,
// so the wording of the system's error text is part of what is checked.
class BatchRunTest : public ::testing::Test {
 public:
  // The members are already built when this body runs, so each test begins with a session that has
  // gone through its start-up.
  BatchRunTest() { session.StartUp(); }

  bool Run(std::string name, std::vector<std::string> arguments = {}) {
    return run.Run(Action{std::move(name), std::move(arguments)});
  }
  // The stream is emptied first because it gathers the output of every run, and the parser would
  // reject two objects in a row. Whatever was printed earlier is lost, so a test that needs that
  // text must read it before calling this.
  json StateOnOut() {
    out.str("");
    EXPECT_TRUE(Run("state"));
    return json::parse(out.str());
  }
  // Channel 6 carries the record's own number and channel 9 a constant 8120, so a test can tell
  // from channel 6 which record is on display. Each call writes the same file again and returns
  // its path.
  std::string FiveRecords() {
    KissRecording recording;
    for (int i = 1; i <= 5; ++i) {
      // The digit is appended to a fixed zero, giving seconds 01 to 05; a count above 9 would make
      // a malformed time.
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
  // Members are built in the order they are declared and destroyed in reverse. Each one from here
  // on is passed some of those above it, so moving a line up would hand over an object that does
  // not exist yet.
  BatchMessages messages{err};
  NoFileDialogs dialogs;
  NoEventPump events;
  Seams seams{messages, events, dialogs};
  // The comma is the decimal separator that the expected value texts in these tests rely on.
  Session session{seams, ProgramPaths{home.Path()}, ','};
  BatchRun run{session, messages, out, err};
};

TEST_F(BatchRunTest, StateGoesToStandardOutputAsOneJsonObject) {
  ASSERT_TRUE(Run("state"));
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const json parsed = json::parse(text);
  EXPECT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed["RecordCount"], 0);
  // The label is padded with trailing spaces, and the comparison includes them.
  EXPECT_EQ(parsed["NameLabels"][0], "uptime             ");
  EXPECT_TRUE(err.str().empty());
}

TEST_F(BatchRunTest, StateToAFileWritesTheSameJsonAndNothingOnStandardOutput) {
  const std::string file = inputs.File("state.json");
  ASSERT_TRUE(Run("state", {file}));
  // This has to come before StateOnOut, which itself prints to the stream.
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(json::parse(testing::ReadFile(file)), StateOnOut());
}

TEST_F(BatchRunTest, StateToAnUnwritablePlaceFailsWithAMessage) {
  const std::string file = inputs.File("no such folder/state.json");
  EXPECT_FALSE(Run("state", {file}));
  // A part of the text is matched here; the prefix and the system's reason around it are checked
  // in StateTargetTest.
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
  // FiveRecords put the record number in channel 6, so "3" shows that the slider reached the third
  // record. The 8120 in channel 9 is shown as "8,12" with this session's comma.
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
  // One click leaves the box off, and the chart becomes a line with one row for each of the five
  // loaded records.
  EXPECT_EQ(state["ChannelBarBox"], false);
  EXPECT_EQ(state["ChannelChart"]["Type"], "line");
  EXPECT_EQ(state["ChannelChart"]["PenWidth"], 30);
  EXPECT_EQ(state["ChannelChart"]["Rows"].size(), 5u);
}

TEST_F(BatchRunTest, OpenKissWithoutFilesIsACancelledDialogThatChangesNothing) {
  ASSERT_TRUE(Run("open-kiss", {FiveRecords()}));
  // The state is taken with records loaded, so a cancelled dialog that cleared them would show up
  // in the comparison.
  const json before = StateOnOut();
  ASSERT_TRUE(Run("open-kiss"));
  EXPECT_EQ(StateOnOut(), before);
}

TEST_F(BatchRunTest, BoxesArePrintedOnStandardErrorAndKept) {
  const std::string missing = inputs.File("missing.kss");
  Run("open-kiss", {missing});
  // The text is built from the path and error number 2, which is ENOENT on Linux. The line breaks
  // inside the box are kept as they are, and printing adds the title in front and one newline at
  // the end.
  const std::string text = "The following error with " + missing +
                           " occured: \r\nError # 2\r\nNo such file or directory";
  EXPECT_EQ(err.str(), "Open Error: " + text + "\n");
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].title, "Open Error");
  EXPECT_EQ(messages.Shown()[0].text, text);
  EXPECT_TRUE(messages.AnyError());
  EXPECT_EQ(StateOnOut()["Messages"][0]["Icon"], "error");
}

// ---- Files an action cannot write --------------------------------------------------------------

// The file an action is to write, with something in its way, and why it cannot be written.
struct Obstacle {
  // Spelled exactly as the message is expected to show it, which is a relative name for the
  // fragment dump.
  std::string path;
  std::string reason;
};

// An announced file of 40 fragments, all received.
std::string Download(const TempDir& inputs) {
  // The content is 192 * 40 = 7680 bytes, 192 for each fragment. The number 0x0A1F comes back as
  // "0A1F" in the entry's name and in the names of its output files.
  KissRecording recording;
  for (const testing::Bytes& frame :
       testing::DownloadFrames(0x0A1F, "img/pic.jpg", testing::Bytes(192 * 40, 0x41))) {
    recording.Frame(frame);
  }
  const std::string path = inputs.File("download.kss");
  recording.WriteTo(path);
  return path;
}

// A regular file where a folder was.
void FileInPlaceOf(const std::string& folder) {
  // Removing a path that does not exist is no error, so this also works if the folder was never
  // made. Opening a path below the resulting file then fails with "Not a directory".
  fs::remove_all(folder);
  WriteFile(folder, "not a folder");
}

// Loads records from a folder that then becomes a file, so the exports cannot go beside them.
Obstacle ExportBesideAVanishedFolder(BatchRunTest& test, const std::string& exportName) {
  const std::string folder = test.inputs.File("sub");
  fs::create_directory(folder);
  fs::copy_file(test.FiveRecords(), folder + "/five.kss");
  // The records must be loaded before the folder is swapped, because five.kss is gone afterwards.
  // The session keeps them, and the exports still aim for the folder they came from.
  EXPECT_TRUE(test.Run("open-kiss", {folder + "/five.kss"}));
  FileInPlaceOf(folder);
  return {folder + "/" + exportName, "Not a directory"};
}

// The reassembled files cannot go into the files folder, which is a file.
Obstacle FilesFolderIsAFile(BatchRunTest& test) {
  EXPECT_TRUE(test.Run("open-kiss", {Download(test.inputs)}));
  FileInPlaceOf(test.home.File("files"));
  return {test.home.File("files/0A1F.bin"), "Not a directory"};
}

struct UnwritableCase {
  const char* label;
  std::string action;
  Arguments arguments;
  // Runs on the test's own fixture, so it can load records into the very session the action then
  // uses, and returns the path and reason to expect.
  std::function<Obstacle(BatchRunTest&)> arrange;

  friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.label; }
};

class UnwritableFileTest : public BatchRunTest,
                           public ::testing::WithParamInterface<UnwritableCase> {
 protected:
  TempDir current;
  // Relative names such as pass.csv and test_morvik_sw.txt are meant for this temporary folder. It
  // must be declared after the folder whose path it takes.
  testing::CurrentDirectory inCurrent{current.Path()};
};

TEST_P(UnwritableFileTest, FailsTheActionAndSaysSoInTheStatusLineWithoutABox) {
  const Obstacle obstacle = GetParam().arrange(*this);
  // Arranging runs actions too; if one of them had shown a box, the check after the action would
  // blame the wrong step.
  ASSERT_TRUE(messages.Shown().empty());

  EXPECT_FALSE(Run(GetParam().action, GetParam().arguments));

  EXPECT_TRUE(messages.Shown().empty());
  // The status line carries the message without the "morvik-batch: " prefix that the state action
  // prints on standard error.
  EXPECT_EQ(session.Window().status.statusLine,
            "cannot write " + obstacle.path + ": " + obstacle.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, UnwritableFileTest,
    ::testing::Values(
        UnwritableCase{
            "WriteCsv",
            "write-csv",
            {},
            [](BatchRunTest& test) { return ExportBesideAVanishedFolder(test, "five.csv"); }},
        UnwritableCase{
            "WriteTlm",
            "write-tlm",
            {},
            [](BatchRunTest& test) { return ExportBesideAVanishedFolder(test, "five.tlm"); }},
        UnwritableCase{
            "WriteMag",
            "write-mag",
            {},
            [](BatchRunTest& test) { return ExportBesideAVanishedFolder(test, "five_mag.csv"); }},
        UnwritableCase{"OpenEntry", "open-entry", {"0A1F"}, FilesFolderIsAFile},
        UnwritableCase{"AssembleAll", "assemble-all", {}, FilesFolderIsAFile},
        UnwritableCase{
            "WriteFilled",
            "write-filled",
            {},
            [](BatchRunTest& test) {
              EXPECT_TRUE(test.Run("open-kiss", {Download(test.inputs)}));
              // The entry has to open while the files folder is still usable. Swapping the folder
              // first would make this step fail, as in the OpenEntry case, and write-filled would
              // not be what is tested.
              EXPECT_TRUE(test.Run("open-entry", {"0A1F"}));
              FileInPlaceOf(test.home.File("files"));
              return Obstacle{test.home.File("files/0A1F_filled.bin"), "Not a directory"};
            }},
        UnwritableCase{"WriteFragmentDump",
                       "write-fragment-dump",
                       {},
                       [](BatchRunTest& test) {
                         EXPECT_TRUE(test.Run("open-kiss", {Download(test.inputs)}));
                         EXPECT_TRUE(test.Run("open-entry", {"0A1F"}));
                         // A folder under the dump's own name makes opening it for writing fail
                         // with "Is a directory".
                         fs::create_directory("test_morvik_sw.txt");
                         return Obstacle{"test_morvik_sw.txt", "Is a directory"};
                       }},
        UnwritableCase{"OpenSatnogs",
                       "open-satnogs",
                       {"pass.csv"},
                       [](BatchRunTest& test) {
                         WriteFile("pass.csv", testing::SatnogsLine("2026-03-14 10:21:07",
                                                                    TelemetryFrame().Ax25()));
                         // The input itself is readable; the obstacle is at bad_lines.txt in the
                         // home folder, and that alone must fail the action.
                         fs::create_directory(test.home.File("bad_lines.txt"));
                         return Obstacle{test.home.File("bad_lines.txt"), "Is a directory"};
                       }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BatchMessagesTest, OnlyErrorBoxesCountAsErrors) {
  std::ostringstream err;
  BatchMessages messages(err);
  // An information box is printed in the same "title: text" form but leaves AnyError false; the
  // error box after it turns it true.
  messages.Show("Morvik-1 telemetry decoder", "done", MessageIcon::kInformation);
  EXPECT_FALSE(messages.AnyError());
  EXPECT_EQ(err.str(), "Morvik-1 telemetry decoder: done\n");
  messages.Show("Open Error", "x", MessageIcon::kError);
  EXPECT_TRUE(messages.AnyError());
}

}  // namespace
}  // namespace morvik::batch
