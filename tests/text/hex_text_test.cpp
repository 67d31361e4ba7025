// Two-digit hex texts of bytes and the reading of hex pairs.
#include "text/hex_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace morvik::testing {
namespace {

TEST(HexByteTest, AlwaysTwoUpperCaseDigits) {
  const struct {
    std::uint8_t value;
    const char* expected;
  } cases[] = {{0, "00"},  {9, "09"},   {10, "0A"},  {15, "0F"},
               {16, "10"}, {171, "AB"}, {192, "C0"}, {255, "FF"}};
  for (const auto& c : cases) EXPECT_EQ(HexByte(c.value), c.expected) << int{c.value};
}

TEST(HexByteTest, AppendKeepsTheTextBefore) {
  std::string text = " 86";
  AppendHexByte(text, 0x0D);
  EXPECT_EQ(text, " 860D");
}

struct ParseHexCase {
  const char* text;
  std::int32_t expected;
};

class ParseHexTest : public ::testing::TestWithParam<ParseHexCase> {};

TEST_P(ParseHexTest, ReadsHexDigitsUpToTheFirstOther) {
  EXPECT_EQ(ParseHex(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseHexTest,
    ::testing::Values(ParseHexCase{"0x1f", 31}, ParseHexCase{"0X1F", 31}, ParseHexCase{"&hFF", 255},
                      ParseHexCase{"&H7f", 127}, ParseHexCase{"7F", 127}, ParseHexCase{"ff", 255},
                      ParseHexCase{"00", 0}, ParseHexCase{"a", 10}, ParseHexCase{"1G", 1},
                      ParseHexCase{"G1", 0}, ParseHexCase{"", 0}, ParseHexCase{"0x", 0},
                      ParseHexCase{"&h", 0}, ParseHexCase{"x1", 0}, ParseHexCase{"-1", 0},
                      // Blanks, tabs and line feeds are skipped, also between digits.
                      ParseHexCase{" 7F", 127}, ParseHexCase{"7 F", 127},
                      ParseHexCase{"\t1\n2", 18}, ParseHexCase{"0x 1f", 31},
                      // A carriage return is not skipped: it ends the number.
                      ParseHexCase{"1\r2", 1}));

}  // namespace
}  // namespace morvik::testing
