// Where an export goes beside the input: it replaces only an earlier export of its own kind; any
// other file of its name stays, and the export takes the keeping name, or, when that too holds
// another file, is not written at all.
#include "export/export_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "decoding/channel_table.h"
#include "support/frame_builder.h"
#include "support/test_session.h"
#include "text/program_info.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

// Every name is followed by a semicolon, the last one too, and the line ends in CR LF. It is built
// from the channel table so that the expectation follows a change of the channels.
std::string CsvNameLine() {
  std::string line;
  for (int c = 0; c < kRecordValueCount; ++c) line += std::string(kChannelTable[c].name) + ";";
  return line + "\r\n";
}

const std::string kMagHeader = "timestamp;mag_x;mag_y;mag_z;f;dir\r\n";

struct ExportKind {
  const char* label;
  FilesWritten (Session::*command)();
  std::string name;         // beside the input pass1.kss
  std::string keepingName;  // when that holds another file
  std::string firstLine;    // CR LF included
  std::string otherKindsFirstLine;

  // GoogleTest finds this by argument-dependent lookup and prints the label in failure messages
  // instead of the object's raw bytes.
  friend void PrintTo(const ExportKind& kind, std::ostream* os) { *os << kind.label; }
};

ExportKind Csv() {
  return {"Csv",     &Session::WriteCsvExport, "pass1.csv", "pass1_export.csv", CsvNameLine(),
          kMagHeader};
}

ExportKind Tlm() {
  return {"Tlm",
          &Session::WriteTlmExport,
          "pass1.tlm",
          "pass1_export.tlm",
          std::string(kApplicationTitle) + ", version " + std::string(kProgramVersion) + "\r\n",
          CsvNameLine()};
}

ExportKind Mag() {
  return {"Mag",           &Session::WriteMagExport,
          "pass1_mag.csv", "pass1_mag_export.csv",
          kMagHeader,      CsvNameLine()};
}

// What may lie at a name before the export.
struct Occupant {
  const char* label;
  // Called before the export with the path to fill. A plain function pointer is enough because the
  // lambdas capture nothing; whatever depends on the kind comes in as an argument.
  void (*put)(const std::string& path, const ExportKind& kind);
};

const Occupant kNothing{"Nothing", [](const std::string&, const ExportKind&) {}};
// The # characters mark old content. The test looks for them after the export, so a file that was
// appended to or only partly overwritten fails.
const Occupant kEarlierExport{"EarlierExport", [](const std::string& path, const ExportKind& kind) {
                                WriteFile(path, kind.firstLine + "#### older lines\r\n");
                              }};
const Occupant kSatnogsRecording{
    "SatnogsRecording", [](const std::string& path, const ExportKind&) {
      WriteFile(path, SatnogsLine("2026-03-14 10:21:07", TelemetryFrame().Ax25()));
    }};
// Removes the two characters CR LF and adds a lone LF: the same text with another line end already
// counts as another file.
const Occupant kFirstLineEndedByLfOnly{
    "FirstLineEndedByLfOnly", [](const std::string& path, const ExportKind& kind) {
      WriteFile(path, kind.firstLine.substr(0, kind.firstLine.size() - 2) + "\n####\n");
    }};
// Three characters fewer take away CR LF and the last character of the text, so the Mag header
// ends in "di". A mere beginning of the first line must not be enough.
const Occupant kFirstLineCut{"FirstLineCut", [](const std::string& path, const ExportKind& kind) {
                               WriteFile(path, kind.firstLine.substr(0, kind.firstLine.size() - 3));
                             }};
// Having no first line, an empty file is kept like any other foreign file and not treated as free
// space.
const Occupant kEmptyFile{"EmptyFile",
                          [](const std::string& path, const ExportKind&) { WriteFile(path, ""); }};
const Occupant kOtherKindsExport{"OtherKindsExport",
                                 [](const std::string& path, const ExportKind& kind) {
                                   WriteFile(path, kind.otherKindsFirstLine + "####\r\n");
                                 }};
// The file behind the link does start like an earlier export, yet the link has to stay and its
// target must not be written through. The link holds only the file name, which is resolved in the
// link's own folder.
const Occupant kSymlinkToAnEarlierExport{
    "SymlinkToAnEarlierExport", [](const std::string& path, const ExportKind& kind) {
      WriteFile(path + ".kept", kind.firstLine + "####\r\n");
      fs::create_symlink(fs::path(path + ".kept").filename(), path);
    }};
const Occupant kFolder{
    "Folder", [](const std::string& path, const ExportKind&) { fs::create_directory(path); }};
// An ordinary open for reading would wait here for a writer that never comes, so an export that
// looks for a first line without checking the type would hang the test.
const Occupant kFifo{"Fifo", [](const std::string& path, const ExportKind&) {
                       // A failed ASSERT_EQ leaves only this lambda, which has to return void for
                       // it; the test body goes on and the failure is still recorded.
                       ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                     }};

enum class WrittenAt { kItsName, kKeepingName, kNowhere };

struct TargetCase {
  Occupant atName;
  Occupant atKeepingName;
  WrittenAt writtenAt;

  friend void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.atName.label << " at its name, " << c.atKeepingName.label << " at the keeping name";
  }
};

// What lies at a path, for telling that it stayed as it was: its type, where a link points, and
// the content of a regular file (through a link too).
std::string Look(const std::string& path) {
  // symlink_status looks at the link itself and reports a missing path as a type of its own
  // instead of throwing, so Look also works where nothing lies.
  const fs::file_type type = fs::symlink_status(path).type();
  std::string look = std::to_string(static_cast<int>(type));
  if (type == fs::file_type::symlink) look += " -> " + fs::read_symlink(path).string();
  // This check follows links, so a changed link target shows up too. It also keeps ReadFile away
  // from folders and from the FIFO, where reading would block.
  if (fs::is_regular_file(path)) look += ": " + ReadFile(path);
  return look;
}

class ExportTargetTest : public ::testing::TestWithParam<std::tuple<ExportKind, TargetCase>> {
 protected:
  const ExportKind& Kind() const { return std::get<0>(GetParam()); }
  const TargetCase& Case() const { return std::get<1>(GetParam()); }
};

TEST_P(ExportTargetTest, ReplacesOnlyAnEarlierExportOfItsKind) {
  TempDir inputs;
  TestSession session;
  const std::string input = inputs.File("pass1.kss");
  KissRecording()
      .Timestamp("2026-03-14 10:21:07")
      .Frame(TelemetryFrame().Raw(9, 12340).Ax25())
      .Frame(TelemetryFrame().Raw(22, 617).Ax25())
      .WriteTo(input);
  session.LoadKiss({input});
  const std::string name = inputs.File(Kind().name);
  const std::string keepingName = inputs.File(Kind().keepingName);
  Case().atName.put(name, Kind());
  Case().atKeepingName.put(keepingName, Kind());
  const std::string nameBefore = Look(name);
  const std::string keepingNameBefore = Look(keepingName);

  const FilesWritten written = ((*session).*Kind().command)();

  const std::string& status = InspectState(session).presenter.Window().status.statusLine;
  std::string writtenPath;
  switch (Case().writtenAt) {
    case WrittenAt::kItsName:
      writtenPath = name;
      // Every export says what it wrote, the Mag export too.
      EXPECT_EQ(status, name + " has been written");
      EXPECT_EQ(Look(keepingName), keepingNameBefore);
      break;
    case WrittenAt::kKeepingName:
      writtenPath = keepingName;
      EXPECT_EQ(status, keepingName + " has been written (" + name +
                            " is not an earlier export of this kind and stays as it is)");
      EXPECT_EQ(Look(name), nameBefore);
      break;
    case WrittenAt::kNowhere:
      EXPECT_EQ(status, "cannot write " + keepingName + ": File exists");
      EXPECT_EQ(Look(name), nameBefore);
      EXPECT_EQ(Look(keepingName), keepingNameBefore);
      break;
  }
  EXPECT_EQ(written,
            Case().writtenAt == WrittenAt::kNowhere ? FilesWritten::kNotAll : FilesWritten::kAll);
  if (!writtenPath.empty()) {
    ASSERT_EQ(fs::symlink_status(writtenPath).type(), fs::file_type::regular);
    const std::string content = ReadFile(writtenPath);
    EXPECT_EQ(content.rfind(Kind().firstLine, 0), 0u);
    EXPECT_EQ(content.find('#'), std::string::npos);
  }
  for (const auto& entry : fs::directory_iterator(inputs.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".~part"), std::string::npos) << entry.path();
  }
}

// Three kinds times 14 cases make 42 tests. The pair of a recording and an earlier export shows
// that the rule holds at the keeping name as well: an earlier export there is replaced, while
// another recording there stops the export.
INSTANTIATE_TEST_SUITE_P(
    Occupants, ExportTargetTest,
    ::testing::Combine(
        ::testing::Values(Csv(), Tlm(), Mag()),
        ::testing::Values(TargetCase{kNothing, kNothing, WrittenAt::kItsName},
                          TargetCase{kEarlierExport, kNothing, WrittenAt::kItsName},
                          TargetCase{kEarlierExport, kSatnogsRecording, WrittenAt::kItsName},
                          TargetCase{kSatnogsRecording, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kFirstLineEndedByLfOnly, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kFirstLineCut, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kEmptyFile, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kOtherKindsExport, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kSymlinkToAnEarlierExport, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kFolder, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kFifo, kNothing, WrittenAt::kKeepingName},
                          TargetCase{kSatnogsRecording, kEarlierExport, WrittenAt::kKeepingName},
                          TargetCase{kSatnogsRecording, kSatnogsRecording, WrittenAt::kNowhere},
                          TargetCase{kFolder, kFifo, WrittenAt::kNowhere})),
    [](const auto& info) {
      // Both labels of the case go into the name, since several cases share the same occupant at
      // the first name, for example Csv_SatnogsRecording_Nothing and
      // Csv_SatnogsRecording_EarlierExport.
      const TargetCase& c = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).label) + "_" + c.atName.label + "_" +
             c.atKeepingName.label;
    });

// The parameterised tests are registered as Occupants/ExportTargetTest, so this plain test can use
// the suite name without a clash.
TEST(ExportTargetTest, NeitherTheInputNorAnotherFileOfTheKeepingNameIsReplaced) {
  TempDir inputs;
  TestSession session;
  // With this extension the CSV export's own name is the input itself, so pass_export.csv is the
  // first name it can try; the user's file there leaves it none.
  const std::string input = inputs.File("pass.csv");
  const KissRecording recording = KissRecording().Frame(TelemetryFrame().Ax25());
  recording.WriteTo(input);
  session.LoadKiss({input});
  const std::string userFile = inputs.File("pass_export.csv");
  WriteFile(userFile, "a file of the user's\r\n");

  EXPECT_EQ(session->WriteCsvExport(), FilesWritten::kNotAll);

  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            "cannot write " + userFile + ": File exists");
  // The recording object is kept so that the input can be compared byte for byte with what was put
  // there before the export.
  EXPECT_EQ(ReadFile(input), std::string(recording.Data().begin(), recording.Data().end()));
  EXPECT_EQ(ReadFile(userFile), "a file of the user's\r\n");
}

}  // namespace
}  // namespace morvik::testing
