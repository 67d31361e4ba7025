// A fragment of the file being reassembled: its "NNN | HEX" line, and an order that is the text
// order of these lines, so that the fragment dump, the .bin file and the choice among fragments of
// one number stay as they were when the fragments were kept as their lines.
#include "downloads/file_fragment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

TEST(FileFragmentTextTest, IsTheNumberASeparatorAndThePayloadAsUpperCaseHex) {
  EXPECT_EQ(FileFragmentText({"012", {0x48, 0x65, 0x6C}}), "012 | 48656C");
  EXPECT_EQ(FileFragmentText({"00A", {0x00, 0xAB, 0x0F}}), "00A | 00AB0F");
  EXPECT_EQ(FileFragmentText({"01", {}}), "01 | ");
  EXPECT_EQ(FileFragmentText({"", {}}), " | ");
}

// Every pair of fragments compares as their lines do. The numbers include the shorter ones of
// frames that end inside the number field, which are prefixes of others, and hex digits; the
// payloads include prefixes of each other and the empty one.
TEST(FileFragmentOrderTest, IsTheTextOrderOfTheLines) {
  const std::vector<std::string> numbers{"",   "0", "00", "000", "001", "009", "00A", "00F", "010",
                                         "0A", "1", "9",  "999", "A",   "F",   "F00", "FFF"};
  const std::vector<Bytes> payloads{{},     {0x00}, {0x00, 0x00}, {0x00, 0x01}, {0x01}, {0x09},
                                    {0x0A}, {0x10}, {0x20},       {0x7F},       {0x80}, {0x9F},
                                    {0xA0}, {0xFF}, {0xFF, 0x00}, {0xFF, 0xFF}};
  std::vector<FileFragment> fragments;
  for (const std::string& number : numbers) {
    for (const Bytes& payload : payloads) fragments.push_back({number, payload});
  }
  for (const FileFragment& a : fragments) {
    const std::string textA = FileFragmentText(a);
    for (const FileFragment& b : fragments) {
      const std::string textB = FileFragmentText(b);
      ASSERT_EQ(a < b, textA < textB) << textA << " / " << textB;
      ASSERT_EQ(a == b, textA == textB) << textA << " / " << textB;
    }
  }
}

}  // namespace
}  // namespace morvik::testing
