// BatchRun: the actions of a command line run on one session, boxes printed and kept.
#include "batch/batch_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "batch/state_json.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::batch {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::KissRecording;
using testing::ReadFile;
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

// ---- Where `state FILE` writes
// -------------------------------------------------------------------

// Reads a FIFO while a writer comes and goes, never waiting: opened for reading and writing, the
// FIFO opens at once and shows no end of file, so the reading goes on until Received.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_NONBLOCK)), thread_([this] { Read(); }) {}
  ~FifoReader() {
    // The thread is joined before the descriptor is closed, so Read cannot touch a closed one.
    // Destroying a thread that is still joinable would also end the whole process.
    Received();
    if (fd_ >= 0) ::close(fd_);
  }
  // The thread holds this object's address and the object owns the descriptor, so a copy would
  // close it twice.
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // What came through the FIFO; the reading ends.
  std::string Received() {
    // The destructor calls this again after a test has, hence the joinable check. Once the thread
    // is joined nobody else touches the text, so it can be returned without a lock.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  void Read() {
    for (;;) {
      // The flag is read before the FIFO is drained, so one full drain follows every stop request.
      // Were it read afterwards, bytes arriving between the last read and the check would be lost.
      const bool stopping = stop_;
      char buffer[4096];
      ssize_t got = 0;
      // With O_NONBLOCK an empty FIFO makes read return -1 instead of waiting, which ends this
      // inner loop.
      while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
        received_.append(buffer, static_cast<std::size_t>(got));
      }
      if (stopping) return;
      // Waiting at most 10 ms avoids a busy loop while still noticing a stop request soon, even if
      // no more data comes.
      pollfd ready{fd_, POLLIN, 0};
      ::poll(&ready, 1, 10);
    }
  }

  int fd_;
  // Set by the test's thread and read by the reading thread, so it must be atomic.
  std::atomic<bool> stop_{false};
  std::string received_;
  // Must stay the last member: the thread starts during construction and uses the descriptor, the
  // flag and the text, which have to be initialised by then.
  std::thread thread_;
};

// The path given to `state`, and what reached the file it leads to (none for a device, which
// keeps nothing to read back).
struct StateTarget {
  std::string path;
  // Left null for targets that cannot be written, so it may be called only when the case has an
  // empty reason.
  std::function<std::optional<std::string>()> received;
};

// The path is captured by value and the file is read when the function is called, not now, so it
// sees what the action wrote later.
std::function<std::optional<std::string>()> ContentOf(const std::string& path) {
  return [path] { return std::optional<std::string>(ReadFile(path)); };
}

StateTarget NewFile(const TempDir& dir) {
  return {dir.File("state.json"), ContentOf(dir.File("state.json"))};
}

StateTarget RegularFile(const TempDir& dir) {
  // The old content must be gone afterwards: appending to it would make the file differ from the
  // printed state.
  WriteFile(dir.File("state.json"), "an earlier state");
  return {dir.File("state.json"), ContentOf(dir.File("state.json"))};
}

StateTarget SymlinkToARegularFile(const TempDir& dir) {
  WriteFile(dir.File("kept.json"), "an earlier state");
  fs::create_symlink("kept.json", dir.File("state.json"));
  // The content is read under the target's own name. An action that replaced the link with a new
  // file would leave the earlier state there and fail the comparison.
  return {dir.File("state.json"), ContentOf(dir.File("kept.json"))};
}

// Each link's relative target is taken from the link's own folder.
StateTarget ChainOfSymlinks(const TempDir& dir) {
  fs::create_directory(dir.File("sub"));
  WriteFile(dir.File("sub/kept.json"), "an earlier state");
  fs::create_symlink("kept.json", dir.File("sub/link.json"));
  // The path leads from state.json to sub/link.json and on to sub/kept.json. Resolving the second
  // link from the outer folder would wrongly arrive at kept.json beside state.json.
  fs::create_symlink("sub/link.json", dir.File("state.json"));
  return {dir.File("state.json"), ContentOf(dir.File("sub/kept.json"))};
}

StateTarget SymlinkToNothingYet(const TempDir& dir) {
  // A link may be created before its target exists; writing through it has to create made.json and
  // leave the link in place.
  fs::create_symlink("made.json", dir.File("state.json"));
  return {dir.File("state.json"), ContentOf(dir.File("made.json"))};
}

StateTarget Fifo(const TempDir& dir) {
  const std::string path = dir.File("state.fifo");
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The reader has the FIFO open before the path is handed out, since opening a FIFO for writing
  // alone would otherwise wait for a reader. It is shared because std::function needs a copyable
  // callable and FifoReader cannot be copied.
  auto reader = std::make_shared<FifoReader>(path);
  return {path, [reader] { return std::optional<std::string>(reader->Received()); }};
}

// A null device node of the test's own where it may make one (as root), so that a fault can never
// replace the system's /dev/null; otherwise /dev/null, which the user cannot replace.
StateTarget NullDevice(const TempDir& dir) {
  const std::string node = dir.File("null");
  // Device 1, 3 is the null device on Linux. Without the privilege to make nodes the call fails
  // and the system's own device is used.
  const bool made = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  return {made ? node : "/dev/null", [] { return std::nullopt; }};
}

StateTarget Folder(const TempDir& dir) {
  fs::create_directory(dir.File("state.json"));
  return {dir.File("state.json"), nullptr};
}

StateTarget SymlinkLoop(const TempDir& dir) {
  // Each link names the other, so following either one never ends and the system reports ELOOP.
  fs::create_symlink("b.json", dir.File("a.json"));
  fs::create_symlink("a.json", dir.File("b.json"));
  return {dir.File("a.json"), nullptr};
}

struct StateTargetCase {
  const char* label;
  StateTarget (*make)(const TempDir&);
  fs::file_type typeAfter;  // what lies at the path afterwards, a link not followed
  std::string reason;       // why the state cannot be written there; empty: it is written

  // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
  // bytes of the case.
  friend void PrintTo(const StateTargetCase& c, std::ostream* os) { *os << c.label; }
};

// BatchRunTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StateTargetTest : public BatchRunTest,
                        public ::testing::WithParamInterface<StateTargetCase> {};

TEST_P(StateTargetTest, FollowsLinksWritesSpecialFilesDirectlyAndReplacesOnlyRegularFiles) {
  ASSERT_TRUE(Run("open-kiss", {FiveRecords()}));
  TempDir dir;
  const StateTarget target = GetParam().make(dir);

  const bool written = Run("state", {target.path});

  // The same state is now printed on the stream as the expected text. It is compared character by
  // character with what arrived, final newline included.
  out.str("");
  ASSERT_TRUE(Run("state"));
  EXPECT_EQ(fs::symlink_status(target.path).type(), GetParam().typeAfter);
  if (GetParam().reason.empty()) {
    EXPECT_TRUE(written);
    EXPECT_EQ(err.str(), "");
    // For a FIFO this call also ends the reading. A device yields no value, so its content
    // comparison is skipped.
    if (const auto received = target.received()) {
      EXPECT_EQ(*received, out.str());
    }
  } else {
    EXPECT_FALSE(written);
    EXPECT_EQ(err.str(),
              "morvik-batch: cannot write " + target.path + ": " + GetParam().reason + "\n");
  }
  // Neither success nor failure may leave a name containing ".~part" behind. The search goes into
  // subfolders because a link's target may lie in one.
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".~part"), std::string::npos) << entry.path();
  }
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Targets, StateTargetTest,
    ::testing::Values(
        StateTargetCase{"NewFile", NewFile, fs::file_type::regular, ""},
        StateTargetCase{"RegularFile", RegularFile, fs::file_type::regular, ""},
        StateTargetCase{"SymlinkToARegularFile", SymlinkToARegularFile, fs::file_type::symlink, ""},
        StateTargetCase{"ChainOfSymlinks", ChainOfSymlinks, fs::file_type::symlink, ""},
        StateTargetCase{"SymlinkToNothingYet", SymlinkToNothingYet, fs::file_type::symlink, ""},
        StateTargetCase{"Fifo", Fifo, fs::file_type::fifo, ""},
        StateTargetCase{"NullDevice", NullDevice, fs::file_type::character, ""},
        StateTargetCase{"Folder", Folder, fs::file_type::directory, "Is a directory"},
        StateTargetCase{"SymlinkLoop", SymlinkLoop, fs::file_type::symlink,
                        "Too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.label); });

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
