// Fixed-column padding of the text reports.
#include "text/pad_right.h"

#include <gtest/gtest.h>

#include <string>

namespace morvik::testing {
namespace {

// Each case names a text, a width in bytes and the padded result: "abc" at width 5 gains two
// blanks. At a width of 3, 0 or -1 the same text comes back unchanged.
TEST(PadRightTest, PadsWithBlanksButNeverCuts) {
  const struct {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {"abc", 5, "abc  "}, {"abc", 3, "abc"},  {"abcdef", 3, "abcdef"},
      {"", 3, "   "},      {"abc", 0, "abc"},  {"abc", -1, "abc"},
      {"", 0, ""},         {"a b", 4, "a b "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.expected) << '"' << c.text << "\" " << c.width;
  }
}

TEST(PadRightTest, KeepsEveryByteOfTheText) {
  // The explicit length 3 keeps the zero byte, where a plain literal would end after the "a".
  const std::string text("a\0\xE9", 3);
  EXPECT_EQ(PadRight(text, 5), std::string("a\0\xE9  ", 5));
}

}  // namespace
}  // namespace morvik::testing
