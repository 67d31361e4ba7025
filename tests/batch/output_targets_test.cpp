// Every action that writes a file, run on every kind of thing its name may hold. A name the user
// gives (`state FILE`, `save-preview FILE`) is taken as a shell's ">" takes it: a regular file is
// replaced through a temporary name, a symlink is followed, a character device or a FIFO is
// written directly, and a folder, a FIFO no program reads, a socket or a block device is refused
// with a reason; nothing but a regular file is ever replaced. The exports, named after the input
// file, replace only an earlier export of their kind: whatever else holds their name stays, and
// the export takes the keeping name beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

#include "batch/batch_run.h"
#include "export/export_names.h"
#include "support/frame_builder.h"
#include "support/output_targets.h"
#include "support/test_session.h"

namespace morvik::batch {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::HeldNow;
using testing::KissRecording;
using testing::OutputTarget;
using testing::OutputTargetKind;
using testing::TelemetryFrame;
using testing::TempDir;

// A file of more bytes than the fragments' numbers reach, of which only the first fragment came:
// the bytes beyond the last numbered fragment are zeros the file never held.
constexpr std::uint16_t kLargeFile = 0x0A1F;
constexpr std::uint32_t kLargeFileSize = 192'100;

class OutputTargetTest;

// An action that writes a file.
struct OutputCommand {
  const char* label;
  const char* action;
  // The name an export takes beside the input file; none: the action writes the name it is given.
  const char* exportName;
  // Loads what the action writes.
  void (*prepare)(OutputTargetTest&);
  // For an action that writes the name it is given: what it writes, once it ran; what the user
  // is told after it wrote path (reason empty) or could not; what it told, where it tells it.
  std::string (*content)(OutputTargetTest&) = nullptr;
  std::string (*told)(const std::string& path, const std::string& reason) = nullptr;
  std::string (*toldWhere)(const OutputTargetTest&) = nullptr;

  friend void PrintTo(const OutputCommand& command, std::ostream* os) { *os << command.label; }
};

class OutputTargetTest
    : public ::testing::TestWithParam<std::tuple<OutputCommand, OutputTargetKind>> {
 public:
  OutputTargetTest() { session.StartUp(); }

  bool Run(std::string name, std::vector<std::string> arguments = {}) {
    return run.Run(Action{std::move(name), std::move(arguments)});
  }

  void LoadFiveRecords() {
    KissRecording recording;
    for (int i = 1; i <= 5; ++i) {
      recording.Timestamp("2026-03-14 10:21:0" + std::to_string(i))
          .Frame(TelemetryFrame().Raw(6, i).Raw(9, 8120).Ax25());
    }
    recording.WriteTo(dir.File("five.kss"));
    ASSERT_TRUE(Run("open-kiss", {dir.File("five.kss")}));
  }

  void ChooseLargeFile() {
    KissRecording()
        .Frame(testing::HeaderFragment(kLargeFile, 192, kLargeFileSize, {}, "large.bin"))
        .Frame(testing::FragmentFrame(kLargeFile, 0, Bytes(192, 'A')))
        .WriteTo(dir.File("download.kss"));
    ASSERT_TRUE(Run("open-kiss", {dir.File("download.kss")}));
    ASSERT_TRUE(Run("select-entry", {"0A1F"}));
  }

  std::string StateOnOut() {
    out.str("");
    EXPECT_TRUE(Run("state"));
    return out.str();
  }
  std::string StatusLine() const { return session.Window().status.statusLine; }
  std::string Err() const { return err.str(); }

  TempDir home;
  TempDir dir;  // the inputs and the files written
  std::ostringstream out;
  std::ostringstream err;
  BatchMessages messages{err};
  NoFileDialogs dialogs;
  NoEventPump events;
  Seams seams{messages, events, dialogs};
  Session session{seams, ProgramPaths{home.Path()}, ','};
  BatchRun run{session, messages, out, err};
};

std::string StateTold(const std::string& path, const std::string& reason) {
  return reason.empty() ? "" : "morvik-batch: " + CannotWriteText(path, reason) + "\n";
}

std::string SavedTold(const std::string& path, const std::string& reason) {
  if (!reason.empty()) return CannotWriteText(path, reason);
  return "saved 0A1F as " + path + ": 192100 bytes, 191908 of them missing, written as zeros";
}

std::string LargeFileAsSaved(OutputTargetTest&) {
  std::string bytes(kLargeFileSize, '\0');
  std::fill_n(bytes.begin(), 192, 'A');
  return bytes;
}

void LoadFiveRecords(OutputTargetTest& test) {
  test.LoadFiveRecords();
}

const OutputCommand kState{"State",
                           "state",
                           nullptr,
                           LoadFiveRecords,
                           [](OutputTargetTest& t) { return t.StateOnOut(); },
                           StateTold,
                           [](const OutputTargetTest& t) { return t.Err(); }};
const OutputCommand kSavePreview{"SavePreview",
                                 "save-preview",
                                 nullptr,
                                 [](OutputTargetTest& t) { t.ChooseLargeFile(); },
                                 LargeFileAsSaved,
                                 SavedTold,
                                 [](const OutputTargetTest& t) { return t.StatusLine(); }};

OutputCommand Export(const char* label, const char* action, const char* name) {
  return {label, action, name, LoadFiveRecords};
}

// The file the name leads to holds what the action wrote, or, refused, what it held.
void ExpectNamedFileRule(OutputTargetTest& test, const OutputCommand& command,
                         const OutputTargetKind& kind, const OutputTarget& target, bool done,
                         const std::string& received) {
  EXPECT_EQ(done, kind.reason.empty());
  EXPECT_EQ(command.toldWhere(test), command.told(target.path, kind.reason));
  if (kind.reason.empty()) {
    const std::string content = command.content(test);
    EXPECT_EQ(HeldNow(target), target.leadsTo.empty() ? std::nullopt : std::optional(content));
    EXPECT_EQ(received, target.reader ? content : "");
  } else {
    EXPECT_EQ(HeldNow(target), target.earlier);
    EXPECT_EQ(received, "");
  }
}

// A free name takes the export; whatever holds it otherwise stays as it was, and the export goes
// beside it under the keeping name.
void ExpectExportBeside(OutputTargetTest& test, const OutputTarget& target, bool wasFree, bool done,
                        const std::string& received) {
  EXPECT_TRUE(done);
  const std::string written = wasFree ? target.path : KeepingName(target.path);
  EXPECT_EQ(test.StatusLine(),
            written + " has been written" +
                (wasFree ? std::string()
                         : " (" + target.path +
                               " is not an earlier export of this kind and stays as it is)"));
  EXPECT_EQ(fs::symlink_status(written).type(), fs::file_type::regular);
  EXPECT_GT(fs::file_size(written), 0u);
  if (!wasFree) {
    EXPECT_EQ(HeldNow(target), target.earlier);
  }
  EXPECT_EQ(received, "");
}

TEST_P(OutputTargetTest, NothingButARegularFileIsReplacedAndTheUserIsToldWhatWasWritten) {
  const auto& [command, kind] = GetParam();
  command.prepare(*this);
  const std::string name = command.exportName != nullptr ? command.exportName : "out.dat";
  const OutputTarget target = kind.make(dir, name);
  // A kind that only root can make, or a device the exports' name cannot be.
  if (target.path.empty() || (command.exportName != nullptr && target.path != dir.File(name))) {
    GTEST_SKIP() << kind.label << " cannot be made here";
  }
  const bool wasFree = fs::symlink_status(target.path).type() == fs::file_type::not_found;
  err.str("");

  const bool done =
      command.exportName != nullptr ? Run(command.action) : Run(command.action, {target.path});

  const std::string received = target.reader ? target.reader->Received() : std::string();
  EXPECT_EQ(fs::symlink_status(target.path).type(), kind.typeAfter);
  if (command.exportName != nullptr)
    ExpectExportBeside(*this, target, wasFree, done, received);
  else
    ExpectNamedFileRule(*this, command, kind, target, done, received);
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(testing::PartFilesIn(dir.Path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OutputTargetTest,
    ::testing::Combine(::testing::Values(kState, kSavePreview,
                                         Export("WriteCsv", "write-csv", "five.csv"),
                                         Export("WriteTlm", "write-tlm", "five.tlm"),
                                         Export("WriteMag", "write-mag", "five_mag.csv"),
                                         Export("WriteAlarms", "write-alarms", "five_alarms.csv")),
                       ::testing::ValuesIn(testing::OutputTargetKinds())),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
    });

}  // namespace
}  // namespace morvik::batch
