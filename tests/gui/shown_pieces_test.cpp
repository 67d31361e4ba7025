// The text and hex previews laid out for the text view: every block short enough to lay out at
// once, lines whole where they fit, and the missing pieces where their text stands.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <string>
#include <vector>

#include "gui/shown_pieces.h"

namespace morvik::gui::testing {
namespace {

// Checks how LayOutPieces() turns pieces of text, each flagged as missing or not, into one string
// for a text view. In the result a line feed separates blocks and a line separator separates lines
// within a block, while the missing pieces come back as ranges of that string. Because layout adds
// and swaps breaks, the tests strip both kinds with this function before comparing contents, and
// split at line feeds to examine the blocks.
QString WithoutBreaks(QString text) {
  return text.remove(QLatin1Char('\n')).remove(QChar(QChar::LineSeparator));
}

// The range counts UTF-16 units of the laid-out text, inserted breaks included. Callers check the
// number of ranges first, as i is not tested here.
QString MissingText(const ShownPieces& shown, std::size_t i) {
  return shown.text.mid(shown.missing[i].start, shown.missing[i].length);
}

TEST(ShownPieces, LinesAreKeptAndTheMissingPieceMarkedWhereItStands) {
  // The line feeds sit at the edges of the neighbouring pieces, not in the missing one, so its
  // range must come out without a break. All four lines fit one block, so the result has
  // separators only.
  const ShownPieces shown = LayOutPieces({{"boot ok\nwatchdog reset\n", false},
                                          {"[bytes 960-1151 missing]", true},
                                          {"\nlast line", false}});
  const QChar separator(QChar::LineSeparator);
  EXPECT_EQ(shown.text, QStringLiteral("boot ok") + separator + "watchdog reset" + separator +
                            "[bytes 960-1151 missing]" + separator + "last line");
  ASSERT_EQ(shown.missing.size(), 1u);
  EXPECT_EQ(MissingText(shown, 0), "[bytes 960-1151 missing]");
}

TEST(ShownPieces, EveryBlockIsShortAndEveryLineThatFitsABlockStaysWhole) {
  struct Case {
    const char* name;
    std::string text;
  };
  std::string shortLines;
  for (int i = 0; i < 12000; ++i) shortLines += "log line " + std::to_string(i) + "\n";
  std::string mixed;
  // Lengths run from 0 to 49 * 97 = 4753, so there are lines on both sides of the block limit.
  for (int i = 0; i < 50; ++i) mixed += std::string(static_cast<std::size_t>(i * 97), 'x') + "\n";
  const std::vector<Case> cases{
      {"192 KB without a line end", std::string(192 * 1024, 'a')},
      {"short lines", shortLines},
      {"lines of every length", mixed},
      {"empty lines", std::string(5000, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShownPieces shown = LayOutPieces({{c.text, false}});
    const QStringList blocks = shown.text.split(QLatin1Char('\n'));
    for (const QString& block : blocks) ASSERT_LE(block.size(), kShownBlockChars);
    // Nothing lost or added but the breaks.
    EXPECT_EQ(WithoutBreaks(shown.text), WithoutBreaks(QString::fromStdString(c.text)));
    // A line that fits a block is one line of a block.
    QSet<QString> shownLines;
    for (const QString& block : blocks) {
      for (const QString& line : block.split(QChar(QChar::LineSeparator))) shownLines.insert(line);
    }
    for (const QString& line : QString::fromStdString(c.text).split(QLatin1Char('\n'))) {
      // Longer lines have to be cut, so they cannot be looked up whole.
      if (line.size() <= kShownBlockChars) {
        ASSERT_TRUE(shownLines.contains(line)) << line.size();
      }
    }
  }
}

TEST(ShownPieces, AMissingPieceInALongLineKeepsItsTextAcrossTheCut) {
  // The marker is 25 characters long and starts at 1000, so it ends at 1025, one past a block of
  // 1024.
  const std::string before(1000, 'b');
  const std::string missing = "[bytes 1000-1191 missing]";
  const ShownPieces shown = LayOutPieces(
      {{before, false}, {missing, true}, {std::string(3000, 'c'), false}, {"!", true}});
  // A cut does not split a range: two flagged pieces give two ranges.
  ASSERT_EQ(shown.missing.size(), 2u);
  // The first cut falls inside the missing piece: its range takes the break along.
  EXPECT_EQ(WithoutBreaks(MissingText(shown, 0)), QString::fromStdString(missing));
  // Comes after 3000 more characters, so its start is right only if the breaks inserted before it
  // are counted.
  EXPECT_EQ(MissingText(shown, 1), "!");
}

TEST(ShownPieces, ALongLineIsCutAfterABlankWhereOneIsNearTheBlocksEnd) {
  std::string words;
  while (words.size() < 20000) words += "telemetry frame ok ";
  const QStringList blocks = LayOutPieces({{words, false}}).text.split(QLatin1Char('\n'));
  ASSERT_GT(blocks.size(), 19);
  // The last block holds the remainder and may end early.
  for (qsizetype i = 0; i + 1 < blocks.size(); ++i) {
    EXPECT_TRUE(blocks[i].endsWith(QLatin1Char(' '))) << i;
    EXPECT_GT(blocks[i].size(), kShownBlockChars - 128) << i;
  }
  // Without a blank, at the block's length.
  const QStringList solid =
      LayOutPieces({{std::string(5000, 'x'), false}}).text.split(QLatin1Char('\n'));
  EXPECT_EQ(solid.front().size(), kShownBlockChars);
}

TEST(ShownPieces, ACutNeverSplitsACharacterOutsideTheBasicPlane) {
  std::string satellites;
  for (int i = 0; i < 3000; ++i) satellites += "\xF0\x9F\x9B\xB0";  // U+1F6F0
  // Each satellite takes two UTF-16 units. The leading "x" puts every pair at an odd offset, so a
  // cut at an even length such as 1024 would fall between the halves of a pair.
  const ShownPieces shown = LayOutPieces({{"x" + satellites, false}});
  for (const QString& block : shown.text.split(QLatin1Char('\n'))) {
    // front() and back() need a block that is not empty.
    ASSERT_FALSE(block.isEmpty());
    EXPECT_FALSE(block.front().isLowSurrogate());
    EXPECT_FALSE(block.back().isHighSurrogate());
  }
}

}  // namespace
}  // namespace morvik::gui::testing
