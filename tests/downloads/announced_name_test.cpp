// The name a reassembled file takes from its header fragment: made safe, and never replacing a
// file that is already there.
#include "downloads/announced_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

struct SafeNameCase {
  // A std::string because one case has a zero byte inside the name, which must be replaced rather
  // than end it.
  std::string announced;
  std::optional<std::string> safe;  // none: the announced name leaves no safe name
};

class SafeFileNameTest : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeFileNameTest, GivesAPlainFileNameOrNone) {
  const SafeName result = SafeFileName(GetParam().announced);
  // Comparing the optionals checks both outcomes at once: the exact name, or that there is none.
  // Only a refused name must come with a reason.
  EXPECT_EQ(result.name, GetParam().safe);
  if (!GetParam().safe) {
    EXPECT_FALSE(result.whyNot.empty());
  }
}

// Characters that Windows forbids in names, control bytes and 0x7F each become one underscore,
// while bytes from 0x80 up stay. Dots and blanks are trimmed at the end only. Device names are
// refused in any case by the part before the first dot, so CON.tar.gz fails but CONSOLE passes.
// The order shows in two cases: "nul:" is already "nul_" when device names are checked, and the
// 255 limit applies after trimming, so 250 letters plus 12 trailing characters pass as 250.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileNameTest,
    ::testing::Values(SafeNameCase{"pic.jpg", "pic.jpg"}, SafeNameCase{" lead.txt", " lead.txt"},
                      SafeNameCase{"a<b>c:d\"e\\f|g?h*i", "a_b_c_d_e_f_g_h_i"},
                      SafeNameCase{"../etc/passwd", ".._etc_passwd"},
                      SafeNameCase{"tab\there", "tab_here"},
                      SafeNameCase{std::string("a\0b", 3), "a_b"},
                      SafeNameCase{"\x1F"
                                   "x",
                                   "_x"},
                      SafeNameCase{"x\x7F", "x_"}, SafeNameCase{"\xE9t\xE9.txt", "\xE9t\xE9.txt"},
                      SafeNameCase{"name. . ", "name"}, SafeNameCase{"name...", "name"},
                      SafeNameCase{"", std::nullopt}, SafeNameCase{".", std::nullopt},
                      SafeNameCase{"..", std::nullopt}, SafeNameCase{" . ", std::nullopt},
                      SafeNameCase{"CON", std::nullopt}, SafeNameCase{"con", std::nullopt},
                      SafeNameCase{"Con.txt", std::nullopt},
                      SafeNameCase{"CON.tar.gz", std::nullopt}, SafeNameCase{"CON.", std::nullopt},
                      SafeNameCase{"PRN", std::nullopt}, SafeNameCase{"aux.c", std::nullopt},
                      SafeNameCase{"NUL", std::nullopt}, SafeNameCase{"COM1", std::nullopt},
                      SafeNameCase{"com9.log", std::nullopt}, SafeNameCase{"LPT1", std::nullopt},
                      SafeNameCase{"lPt9.x", std::nullopt}, SafeNameCase{"COM0", "COM0"},
                      SafeNameCase{"LPT10", "LPT10"}, SafeNameCase{"CONSOLE", "CONSOLE"},
                      SafeNameCase{"xCON", "xCON"}, SafeNameCase{"nul:", "nul_"},
                      SafeNameCase{std::string(255, 'a'), std::string(255, 'a')},
                      SafeNameCase{std::string(256, 'a'), std::nullopt},
                      SafeNameCase{std::string(250, 'a') + ". . . . . . ", std::string(250, 'a')}));

// The names of the reassembly's own files, in any case: a download that took one would be
// replaced when its file ID is reassembled again.
INSTANTIATE_TEST_SUITE_P(OwnFileNames, SafeFileNameTest,
                         ::testing::Values(SafeNameCase{"0002.bin", std::nullopt},
                                           SafeNameCase{"0001_filled.bin", std::nullopt},
                                           SafeNameCase{"0a1F.BiN", std::nullopt},
                                           SafeNameCase{"FFFF_FILLED.bin", std::nullopt},
                                           SafeNameCase{"beef.bin. ", std::nullopt},
                                           SafeNameCase{"0002.bin.txt", "0002.bin.txt"},
                                           SafeNameCase{"00020.bin", "00020.bin"},
                                           SafeNameCase{"002.bin", "002.bin"},
                                           SafeNameCase{"0G02.bin", "0G02.bin"},
                                           SafeNameCase{"x0002.bin", "x0002.bin"},
                                           SafeNameCase{"0002filled.bin", "0002filled.bin"},
                                           SafeNameCase{"0002_filled.bmp", "0002_filled.bmp"},
                                           SafeNameCase{"0002 .bin", "0002 .bin"}));

// Each test gets its own temporary folder holding one finished file, 0A1F.bin. Its content,
// "reassembled", shows afterwards where that file ended up.
class RenameTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(folder + "0A1F.bin", "reassembled"); }

  // Must be declared before folder, whose initializer calls dir.Path().
  TempDir dir;
  // Ends in a slash because file names are appended to it directly.
  std::string folder = dir.Path() + "/";
};

TEST_F(RenameTest, TakesTheSafeFormOfTheAnnouncedName) {
  // No value means the rename worked; a value is the reason it did not. The colon is replaced
  // first, so the file lands under a_b.jpg.
  EXPECT_EQ(RenameToAnnouncedName(folder, "0A1F.bin", "a:b.jpg"), std::nullopt);
  EXPECT_EQ(ReadFile(folder + "a_b.jpg"), "reassembled");
  EXPECT_FALSE(fs::exists(folder + "0A1F.bin"));
}

// A plain rename may silently replace the target on some platforms, so the test checks both files'
// contents: the earlier download is intact and the new one keeps its old name.
TEST_F(RenameTest, ExistingFileIsNeverReplaced) {
  WriteFile(folder + "pic.jpg", "earlier");
  const auto whyNot = RenameToAnnouncedName(folder, "0A1F.bin", "pic.jpg");
  ASSERT_TRUE(whyNot.has_value());
  EXPECT_FALSE(whyNot->empty());
  EXPECT_EQ(ReadFile(folder + "pic.jpg"), "earlier");
  EXPECT_EQ(ReadFile(folder + "0A1F.bin"), "reassembled");
}

// A folder blocks the name as a file does. That it is still empty shows the reassembled file was
// not moved into it.
TEST_F(RenameTest, ExistingFolderOfThatNameIsLeftAlone) {
  fs::create_directory(folder + "pic.jpg");
  EXPECT_TRUE(RenameToAnnouncedName(folder, "0A1F.bin", "pic.jpg").has_value());
  EXPECT_TRUE(fs::is_directory(folder + "pic.jpg"));
  EXPECT_TRUE(fs::is_empty(folder + "pic.jpg"));
  EXPECT_EQ(ReadFile(folder + "0A1F.bin"), "reassembled");
}

TEST_F(RenameTest, NoSafeNameKeepsTheFileAndSaysWhy) {
  // As a path, ".." would mean the parent folder, so the rename must stop at the name check.
  const auto whyNot = RenameToAnnouncedName(folder, "0A1F.bin", "..");
  ASSERT_TRUE(whyNot.has_value());
  // The reason is the one SafeFileName gives, passed on unchanged.
  EXPECT_EQ(*whyNot, SafeFileName("..").whyNot);
  EXPECT_EQ(ReadFile(folder + "0A1F.bin"), "reassembled");
  // Counts all entries in the folder: exactly one shows that no second file was left behind under
  // another name.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace morvik::testing
