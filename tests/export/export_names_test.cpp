// Names of the exports beside the input file and of window snapshots.
#include "export/export_names.h"

#include <gtest/gtest.h>

#include <string>

namespace morvik::testing {
namespace {

// The label becomes part of the test's name, so it has to be unique in its list and made of
// letters, digits or underscores, as GoogleTest requires.
struct OutputNameCase {
  const char* label;
  std::string input;
  // Takes the place of the whole extension and may bring a piece of the name with it, as _mag.csv
  // does.
  std::string suffix;
  std::string output;
  // True just for the cases where the plain result would be the input's own path and _export was
  // put in.
  bool renamedAwayFromInput;
};

class OutputNameTest : public ::testing::TestWithParam<OutputNameCase> {};

TEST_P(OutputNameTest, CutsTheExtensionOfTheFileNameOnly) {
  const ExportName name = OutputName(GetParam().input, GetParam().suffix);
  EXPECT_EQ(name.path, GetParam().output);
  EXPECT_EQ(name.renamedAwayFromInput, GetParam().renamedAwayFromInput);
}

// A dot starts an extension only after the last slash and not as the first character of the name:
// /d.x/pass has none, and /home/.profile becomes /home/.profile.csv. Of several dots the last one
// counts, so pass.2018.kss keeps its 2018. _export comes in only when the result equals the input:
// /d/a.csv with .csv gives /d/a_export.csv, but with _mag.csv it gives /d/a_mag.csv, which needs
// no renaming.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTest,
    ::testing::Values(
        OutputNameCase{"Csv", "/passes/pass1.kss", ".csv", "/passes/pass1.csv", false},
        OutputNameCase{"Tlm", "/passes/pass1.kss", ".tlm", "/passes/pass1.tlm", false},
        OutputNameCase{"Mag", "/passes/pass1.kss", "_mag.csv", "/passes/pass1_mag.csv", false},
        OutputNameCase{"DotInAFolder", "/data.old/pass.kss", ".csv", "/data.old/pass.csv", false},
        OutputNameCase{"HiddenFolder", "/home/user/.cache/p.kss", ".csv", "/home/user/.cache/p.csv",
                       false},
        OutputNameCase{"DotSlash", "./pass.kss", ".csv", "./pass.csv", false},
        OutputNameCase{"LastDotOfTheName", "/d/pass.2018.kss", ".tlm", "/d/pass.2018.tlm", false},
        OutputNameCase{"OnlyADotAtTheStart", "/home/.profile", ".csv", "/home/.profile.csv", false},
        OutputNameCase{"NoDot", "/data/pass", "_mag.csv", "/data/pass_mag.csv", false},
        OutputNameCase{"NoDotInTheNameButInTheFolder", "/d.x/pass", ".csv", "/d.x/pass.csv", false},
        OutputNameCase{"RelativeWithoutFolder", "pass.kss", ".csv", "pass.csv", false},
        OutputNameCase{"CsvInput", "/d/a.csv", ".csv", "/d/a_export.csv", true},
        OutputNameCase{"TlmInput", "/d/a.tlm", ".tlm", "/d/a_export.tlm", true},
        OutputNameCase{"CsvInputMagExport", "/d/a.csv", "_mag.csv", "/d/a_mag.csv", false},
        OutputNameCase{"CsvInputTlmExport", "/d/a.csv", ".tlm", "/d/a.tlm", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WrittenTextTest, TellsWhenTheNameKeepsTheInputAsItIs) {
  // The same input goes to both calls, since the text names it in the remark in parentheses; that
  // remark is added only when the export was renamed away from it.
  EXPECT_EQ(WrittenText(OutputName("/d/pass.kss", ".csv"), "/d/pass.kss"),
            "/d/pass.csv has been written");
  EXPECT_EQ(WrittenText(OutputName("/d/a.csv", ".csv"), "/d/a.csv"),
            "/d/a_export.csv has been written (/d/a.csv is the input file and stays as it is)");
}

struct SnapshotNameCase {
  const char* label;
  std::string input;
  // Put before the name as it stands: /pics without a slash at the end gives /picspass1.bmp, so
  // whoever passes a folder has to end it with one.
  std::string folder;
  std::string image;
  std::string png;
};

class SnapshotNamesTest : public ::testing::TestWithParam<SnapshotNameCase> {};

// Both paths come from one call because they share a stem: when the image has to move out of the
// input's way, the PNG moves with it.
TEST_P(SnapshotNamesTest, NamesTheImageAfterTheInputInTheSnapshotFolder) {
  const SnapshotNames names = SnapshotNamesFor(GetParam().input, GetParam().folder);
  EXPECT_EQ(names.imagePath, GetParam().image);
  EXPECT_EQ(names.pngPath, GetParam().png);
}

// The input's folder is dropped before anything is replaced, so /kss/log/p.kss gives p.bmp. Within
// the name log turns into bmp even outside the extension: catalog.kss becomes catabmp.bmp. Blanks
// go and ASCII letters are lowered, while the byte C4 stays as it is. The clash with the input is
// judged by the full path, so shot.bmp gets _export in /pics/ when it was read from there, but not
// when it came from /data/.
INSTANTIATE_TEST_SUITE_P(
    Names, SnapshotNamesTest,
    ::testing::Values(
        SnapshotNameCase{"LowerCaseWithoutBlanks", "/data/Pass 1.KSS", "/prog/", "/prog/pass1.bmp",
                         "/prog/pass1.png"},
        SnapshotNameCase{"Log", "/data/pass2.log", "/prog/", "/prog/pass2.bmp", "/prog/pass2.png"},
        // Only the extension tells the PNG from the bitmap.
        SnapshotNameCase{"TextNotExtension", "/data/catalog.kss", "/prog/", "/prog/catabmp.bmp",
                         "/prog/catabmp.png"},
        SnapshotNameCase{"FolderIsAPrefix", "/data/pass1.kss", "/pics", "/picspass1.bmp",
                         "/picspass1.png"},
        SnapshotNameCase{"OnlyTheFileName", "/kss/log/p.kss", "/prog/", "/prog/p.bmp",
                         "/prog/p.png"},
        SnapshotNameCase{"RelativeInput", "pass.kss", "/prog/", "/prog/pass.bmp", "/prog/pass.png"},
        SnapshotNameCase{"OnlyAsciiLettersAreLowered", "/data/\xC4RA Pass.KSS", "/prog/",
                         "/prog/\xC4rapass.bmp", "/prog/\xC4rapass.png"},
        // A snapshot never carries a recording's extension, and never shares the PNG's name.
        SnapshotNameCase{"OtherExtensionBecomesBmp", "/data/obs.csv", "/prog/", "/prog/obs.bmp",
                         "/prog/obs.png"},
        SnapshotNameCase{"NoExtensionGetsBmp", "/data/pass", "/prog/", "/prog/pass.bmp",
                         "/prog/pass.png"},
        SnapshotNameCase{"ImageWouldReplaceTheInput", "/pics/shot.bmp", "/pics/",
                         "/pics/shot_export.bmp", "/pics/shot_export.png"},
        SnapshotNameCase{"ImageOfSameNameInAnotherFolder", "/data/shot.bmp", "/pics/",
                         "/pics/shot.bmp", "/pics/shot.png"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace morvik::testing
