// What the images/files tab says of a file in words: the name "Save as..." offers for it, and the
// tooltip of each mark of the fragment map.
#include "view/downloads_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvik::testing {
namespace {

// The name is what follows the last slash or backslash, without control characters, soft hyphens
// and the characters file systems reserve. Leading dots and outer blanks go too, so
// "../../.bashrc" becomes "bashrc". Other bytes such as \xE9 stay. If nothing is left, the file ID
// with ".bin" is offered.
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
      {"caf\xE9 menu.txt", "caf\xE9 menu.txt"},
      {"soft\xADhyphen\x85.txt", "softhyphen.txt"},
      {"  padded.txt  ", "padded.txt"},
      {"..", "0A1F.bin"},
      {"dir/", "0A1F.bin"},
      {"", "0A1F.bin"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SuggestedFileName(c.announced, "0A1F"), c.offered) << c.announced;
}

TEST(FragmentMarkTip, NamesTheFragmentAndItsBytes) {
  // One mark per fragment, then the mark for numbers from 1000 on, then the closing bar.
  const std::string map =
      std::string{kPresentFragmentMark, '.', kPresentFragmentMark, kUnnumberedFragmentsMark, '|'};
  struct Case {
    std::size_t index;
    std::optional<std::string> tip;
  };
  // Fragment n covers 192 bytes from n * 192, so fragment 2 spans 384 to 575. The closing bar at
  // index 4 and the index past the end have no tip.
  const std::vector<Case> cases{
      {0, "fragment 0, bytes 0-191, present"},
      {1, "fragment 1, bytes 192-383, missing"},
      {2, "fragment 2, bytes 384-575, present"},
      {3, "fragments 1000 and on: their numbers cannot arrive"},
      {4, std::nullopt},
      {5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FragmentMarkTip(map, c.index), c.tip) << c.index;
}

}  // namespace
}  // namespace morvik::testing
