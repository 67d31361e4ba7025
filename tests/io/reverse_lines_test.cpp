/*
 * Reads the lines of a temporary file backwards and compares them with the lines cut from the same
 * text in memory. ReadLastToFirst does the file work for both tests: it writes the text, counts
 * its lines, then calls Previous() until it gives no line. The two vectors it returns run in step,
 * so a line and its flag share an index.
 */
#include "io/reverse_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"
#include "support/test_session.h"
#include "text/lines.h"

namespace morvik {
namespace {

struct ReadBack {
  std::vector<std::string> lines;  // last to first
  std::vector<bool> endedByLineFeed;
  std::int64_t counted = 0;
};

ReadBack ReadLastToFirst(const std::string& text, std::size_t blockSize) {
  testing::TempDir folder;
  const std::string path = folder.File("lines.txt");
  testing::WriteFile(path, text);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ReadBack back;
  // The count uses the same open file before the reader does, so the lines must come out right
  // wherever the count leaves the file position.
  back.counted = CountLines(file).lines;
  ReverseLineReader reader(file, text.size(), blockSize);
  while (const auto line = reader.Previous()) {
    back.lines.emplace_back(line->text);
    back.endedByLineFeed.push_back(line->endedByLineFeed);
  }
  EXPECT_FALSE(reader.error());
  std::fclose(file);
  return back;
}

// Every text read with blocks of every size from 1 byte on gives the lines that cutting the whole
// text at LF gives, last first.
TEST(ReverseLineReaderTest, GivesTheLinesOfTheTextLastFirstWhateverTheBlockSize) {
  const std::vector<std::string> texts = {
      "",
      "\n",
      "\n\n",
      "one",
      "one\n",
      "one\ntwo",
      "one\ntwo\n",
      "one\r\ntwo\r\n\r\nfour\r",
      "\nafter an empty first line\n",
      std::string(3000, 'x') + "\nshort\n" + std::string(70, 'y'),
  };
  for (const std::string& text : texts) {
    std::vector<std::string> expected;
    for (const auto line : SplitLines(text, LineEnds::kLineFeed)) expected.emplace_back(line);
    // SplitLines drops the CR before an LF; the reader leaves that to its caller.
    for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 1u << 20}) {
      ReadBack back = ReadLastToFirst(text, block);
      std::vector<std::string> firstToLast(back.lines.rbegin(), back.lines.rend());
      for (std::size_t i = 0; i < firstToLast.size(); ++i) {
        // The flags run last to first while i runs first to last: of three lines, i = 0 has its
        // flag at index 2.
        const bool feedEnded = back.endedByLineFeed[back.lines.size() - 1 - i];
        std::string& line = firstToLast[i];
        // Only a CR before an LF goes: "two\r\n" gives "two", but the final "four\r" keeps its CR,
        // as no LF ended it.
        if (feedEnded && !line.empty() && line.back() == '\r') line.pop_back();
      }
      EXPECT_EQ(firstToLast, expected) << "text of " << text.size() << " bytes, block " << block;
      EXPECT_EQ(back.counted, static_cast<std::int64_t>(expected.size()));
    }
  }
}

TEST(ReverseLineReaderTest, OnlyALastLineWithoutLineEndIsNotEndedByALineFeed) {
  // Blocks of 2 bytes make the 5 bytes of "last\r" span several blocks.
  ReadBack back = ReadLastToFirst("a\nb\nlast\r", 2);
  ASSERT_EQ(back.lines, (std::vector<std::string>{"last\r", "b", "a"}));
  EXPECT_EQ(back.endedByLineFeed, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace morvik
