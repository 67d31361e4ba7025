// The long texts that only grow at their end (beacon log, telemetry dump).
#include "text/text_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace morvik::testing {
namespace {

// The tests size their texts from this constant, so they keep straddling a block boundary if the
// block size changes.
constexpr std::size_t kBlock = TextLog::kBlockSize;

// A text of the given length whose characters differ from their neighbours.
std::string Pattern(std::size_t length) {
  // Letters run from a to z and start again at index 26, so a character lost or doubled at a block
  // boundary shifts the rest and shows up in the comparison.
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

TEST(TextLogTest, StartsEmpty) {
  const TextLog log;
  EXPECT_TRUE(log.Empty());
  EXPECT_EQ(log.Size(), 0u);
  EXPECT_EQ(log, "");
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(log.Substring(0, 10), "");
}

TEST(TextLogTest, AppendsAcrossBlockBoundaries) {
  const std::string first = Pattern(kBlock - 3);
  // Twelve characters after a text three short of a block: "012" still fits into the first block
  // and the other nine go into the second.
  const std::string second = "0123456789\r\n";
  TextLog log;
  log += first;
  log.Append(second);
  const std::string whole = first + second;
  EXPECT_EQ(log.Size(), whole.size());
  EXPECT_EQ(log.Text(), whole);
  EXPECT_EQ(log, whole);
  // Five characters come from each side of the boundary. The next two lines set the rule at the
  // end: a count of 100 is cut to the two characters left, and a start at the very end gives an
  // empty text.
  EXPECT_EQ(log.Substring(kBlock - 5, 10), whole.substr(kBlock - 5, 10));
  EXPECT_EQ(log.Substring(whole.size() - 2, 100), "\r\n");
  EXPECT_EQ(log.Substring(whole.size(), 1), "");
}

TEST(TextLogTest, OneAppendLargerThanTwoBlocks) {
  const std::string text = Pattern(2 * kBlock + 17);
  TextLog log(text);
  EXPECT_EQ(log.Text(), text);
  // Collecting the piece lengths shows how the text is split: full blocks first, then the 17
  // characters left over.
  std::vector<std::size_t> pieces;
  log.ForEachPiece([&pieces](std::string_view piece) { pieces.push_back(piece.size()); });
  EXPECT_EQ(pieces, (std::vector<std::size_t>{kBlock, kBlock, 17}));
}

TEST(TextLogTest, ComparesEveryCharacter) {
  std::string text = Pattern(kBlock + 10);
  const TextLog log(text);
  EXPECT_EQ(log, text);
  text[kBlock + 4] = '#';  // differs in the second block only
  EXPECT_FALSE(log == text);
  text = Pattern(kBlock + 10);
  text[3] = '#';
  EXPECT_FALSE(log == text);
  // A text that is one character shorter but otherwise equal must differ too, so comparing the
  // common part alone is not enough.
  EXPECT_FALSE(log == Pattern(kBlock + 9));
}

TEST(TextLogTest, CopyAssignClearAndPrint) {
  TextLog log("heading\r\n");
  TextLog copy(log);
  // Appending to the copy must leave the source alone, so the two logs cannot share a block that
  // is still being filled.
  copy += "line\r\n";
  EXPECT_EQ(log, "heading\r\n");
  EXPECT_EQ(copy, "heading\r\nline\r\n");

  log = copy;
  EXPECT_EQ(log, "heading\r\nline\r\n");

  std::ostringstream printed;
  printed << log;
  EXPECT_EQ(printed.str(), "heading\r\nline\r\n");

  log.Assign("new");
  EXPECT_EQ(log, "new");
  log.Clear();
  EXPECT_TRUE(log.Empty());
  log += "again";
  EXPECT_EQ(log, "again");
}

}  // namespace
}  // namespace morvik::testing
