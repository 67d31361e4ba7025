// What the images/files tab says of a file in words: the name "Save as..." offers for it, the
// tooltip of each mark of the fragment map, and its size and digest checks.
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

TEST(DigestCheckText, SaysOkOrBothFirstHalvesInLowerCaseHex) {
  const Md5Digest bootLog{0x58, 0x9c, 0x9c, 0xe9, 0x74, 0x5d, 0xc6, 0xb0,
                          0x6f, 0x06, 0x8d, 0x09, 0x74, 0x43, 0x45, 0x34};
  EXPECT_EQ(DigestCheckText({{0x58, 0x9c, 0x9c, 0xe9, 0x74, 0x5d, 0xc6, 0xb0}, bootLog}), "MD5 OK");
  EXPECT_EQ(DigestCheckText({{0x55, 0x92, 0x61, 0x53, 0xa9, 0x62, 0x47, 0xf9}, bootLog}),
            "MD5 WRONG: announced 55926153a96247f9, file 589c9ce9745dc6b0");
  EXPECT_EQ(DigestCheckText({{}, std::nullopt}),
            "MD5 not checked: the system's crypto library computes no MD5");
}

TEST(SizeCheckText, AddsForAnIdOfSeveralFilesThatTheirFragmentsMayBeMixed) {
  SizeCheck check;
  check.binName = "0A1F.bin";
  check.length = 7753;
  check.announced = 400;
  check.result = SizeCheck::Result::kWrong;
  EXPECT_EQ(SizeCheckText(check), "Filesize WRONG :-(  -> 7753 bytes <-> 400 bytes");
  check.filesAnnounced = 2;
  EXPECT_EQ(
      SizeCheckText(check),
      "Filesize WRONG :-(  -> 7753 bytes <-> 400 bytes (fragments of two files may be mixed)");
  check.result = SizeCheck::Result::kRight;
  check.filesAnnounced = 3;
  EXPECT_EQ(SizeCheckText(check), "Filesize OK :-) (fragments of several files may be mixed)");
}

}  // namespace
}  // namespace morvik::testing
