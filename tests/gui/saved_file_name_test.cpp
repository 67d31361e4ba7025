// The name "Save as..." offers: the announced base name as one safe file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/saved_file_name.h"

namespace morvik::gui::testing {
namespace {

TEST(SuggestedFileName, TheAnnouncedBaseNameMadeSafeOrTheFileId) {
  struct Case {
    std::string announced;
    const char* offered;
  };
  const std::vector<Case> cases{
      {"pass_0314.bmp", "pass_0314.bmp"},
      {"img/2026/pass_0314.bmp", "pass_0314.bmp"},
      {"..\\..\\windows\\boot.ini", "boot.ini"},
      {"../../.bashrc", "bashrc"},
      {"a:b*c?\"d<e>f|g.txt", "abcdefg.txt"},
      {"log\x01\x1b[2J.txt", "log[2J.txt"},
      {"..", "0A1F.bin"},
      {"dir/", "0A1F.bin"},
      {"", "0A1F.bin"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SuggestedFileName(c.announced, "0A1F"), c.offered) << c.announced;
}

}  // namespace
}  // namespace morvik::gui::testing
