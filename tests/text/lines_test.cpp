// Cutting a text into lines: which line ends end a line, and the last line.
#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvik {
namespace {

using Lines = std::vector<std::string>;

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct LinesCase {
  const char* name;
  LineEnds ends;
  std::string text;
  Lines lines;
};

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, CutsTheText) {
  const LinesCase& c = GetParam();
  const auto pieces = SplitLines(c.text, c.ends);
  // The pieces point into c.text, so they are copied into strings before the comparison with the
  // expected lines.
  EXPECT_EQ(Lines(pieces.begin(), pieces.end()), c.lines);
}

// The same text can give different lines under the two rules. For "a\r\r\n", kLf removes only the
// CR that belongs to the CR LF and gives one line, "a\r"; kAny ends "a" at the first CR and an
// empty line at the CR LF.
constexpr LineEnds kLf = LineEnds::kLineFeed;
constexpr LineEnds kAny = LineEnds::kLineFeedOrReturn;

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(
        // LF or CR LF end a line; a lone CR stays in the line.
        LinesCase{"LfEmpty", kLf, "", {}}, LinesCase{"LfOneLineWithoutEnd", kLf, "a", {"a"}},
        LinesCase{"LfFinalLineEndGivesNoEmptyLine", kLf, "a\n", {"a"}},
        LinesCase{"LfCrLf", kLf, "a\r\nb\r\n", {"a", "b"}},
        LinesCase{"LfMixedAndLastLineWithoutEnd", kLf, "a\nb\r\nc", {"a", "b", "c"}},
        LinesCase{"LfLoneCrStays", kLf, "a\rb\n", {"a\rb"}},
        LinesCase{"LfCrBeforeCrLfStays", kLf, "a\r\r\n", {"a\r"}},
        LinesCase{"LfTrailingCrIsALine", kLf, "a\n\r", {"a", "\r"}},
        LinesCase{"LfEmptyLines", kLf, "\n\r\n\n", {"", "", ""}},
        LinesCase{"LfNothingButCr", kLf, "\r\r", {"\r\r"}},
        // LF, CR or CR LF end a line.
        LinesCase{"AnyEmpty", kAny, "", {}},
        LinesCase{"AnyEachEnd", kAny, "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        LinesCase{"AnyFinalCrGivesNoEmptyLine", kAny, "a\r", {"a"}},
        LinesCase{"AnyFinalCrLfGivesNoEmptyLine", kAny, "a\r\n", {"a"}},
        LinesCase{"AnyLfCrIsTwoEnds", kAny, "a\n\rb", {"a", "", "b"}},
        LinesCase{"AnyCrCrLfIsTwoEnds", kAny, "a\r\r\n", {"a", ""}},
        LinesCase{"AnyOnlyEnds", kAny, "\r\n\r\n", {"", ""}},
        LinesCase{"AnyBlanksStay", kAny, " a ;b \r", {" a ;b "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitLinesViewTest, LinesPointIntoTheText) {
  const std::string text = "first\r\nsecond";
  const auto lines = SplitLines(text, LineEnds::kLineFeed);
  // Stops the test here if the count is wrong, since lines[1] is read next.
  ASSERT_EQ(lines.size(), 2u);
  // Comparing addresses shows that no text was copied: "first" takes 5 characters and CR LF 2, so
  // the second line starts at offset 7.
  EXPECT_EQ(lines[1].data(), text.data() + 7);
}

}  // namespace
}  // namespace morvik
