// The text and hex views of a received file, with the missing bytes marked in place.
#include "downloads/preview_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

using Pieces = std::vector<PreviewPiece>;
using namespace std::string_literals;

// CR LF, a lone CR and a lone LF each become one LF. The gap {20, 23} leaves out its end, so the
// mark reads 20-22. The CR at byte 19 and the LF at byte 23 stay two line ends because the gap
// parts them.
TEST(TextPreview, MakesEveryLineEndALineFeedAndMarksEachGapInPlace) {
  const Bytes bytes = BytesOf("one\r\ntwo\rthree\nfour\r\0\0\0\nfive"s);

  EXPECT_EQ(TextPreview(bytes, {{20, 23}}, "utf-8"), (Pieces{{"one\ntwo\nthree\nfour\n", false},
                                                             {"[bytes 20-22 missing]", true},
                                                             {"\nfive", false}}));
}

TEST(TextPreview, ShowsLatin1AsItsCharactersAndACutUtf8CharacterAsReplacement) {
  // The literal is split because C is a hex digit and would otherwise be read as part of \xB0.
  EXPECT_EQ(TextPreview(BytesOf("21 \xB0"
                                "C caf\xE9"s),
                        {}, "latin-1"),
            (Pieces{{"21 \xC2\xB0"
                     "C caf\xC3\xA9",
                     false}}));
  // The gap takes the second byte of the C3 A9 pair, so C3 alone becomes one replacement
  // character. The unfinished E2 9C at the end gives two, one for each byte.
  EXPECT_EQ(TextPreview(BytesOf("caf\xC3\xA9!\xE2\x9C"s), {{4, 5}}, "utf-8"),
            (Pieces{{"caf\xEF\xBF\xBD", false},
                    {"[bytes 4-4 missing]", true},
                    {"!\xEF\xBF\xBD\xEF\xBF\xBD", false}}));
}

// The gap may reach past the bytes held: three are there, yet the mark runs to 499.
TEST(TextPreview, MarksTheMissingEndOfTheFile) {
  EXPECT_EQ(TextPreview(BytesOf("abc"), {{3, 500}}, "utf-8"),
            (Pieces{{"abc", false}, {"[bytes 3-499 missing]", true}}));
}

TEST(HexPreview, ShowsSixteenBytesALineAndMarksLinesWithMissingBytes) {
  Bytes bytes = BytesOf("BM6\x1E\0\0\0\0\0\0\x36\0\0\0\x28\0"s);
  // Forty bytes make two full lines and one of eight, whose hex columns are padded so that the
  // text column stays aligned.
  bytes.resize(40, 'A');

  EXPECT_EQ(HexPreview(bytes, {{18, 20}}, 40),
            (Pieces{{"00000000  42 4D 36 1E 00 00 00 00  00 00 36 00 00 00 28 00  "
                     "|BM6.......6...(.|\n",
                     false},
                    {"00000010  41 41 -- -- 41 41 41 41  41 41 41 41 41 41 41 41  "
                     "|AA  AAAAAAAAAAAA|\n",
                     true},
                    {"00000020  41 41 41 41 41 41 41 41                           "
                     "|AAAAAAAA|\n",
                     false}}));
}

// Bytes 16 to 79 are four whole lines and shrink to one mark.
TEST(HexPreview, ShowsWholeLinesMissingAsOneLine) {
  const Bytes bytes(192000, 'x');
  const Pieces pieces = HexPreview(bytes, {{16, 80}, {191984, 0xFFFFFFFFll}}, 0xFFFFFFFFll);

  ASSERT_GE(pieces.size(), 4u);
  EXPECT_EQ(pieces[1], (PreviewPiece{"-- bytes 16-79 missing --\n", true}));
  EXPECT_EQ(pieces.back(), (PreviewPiece{"-- bytes 191984-4294967294 missing --\n", true}));
  // One line for each present line, one for each run of missing ones.
  EXPECT_EQ(pieces[2].text.size(), (191984 - 80) / 16 * 79u);
}

// A run of just one missing line is not shrunk.
TEST(HexPreview, OneMissingLineIsShownWithItsDashes) {
  const Bytes bytes(48, 'x');
  const Pieces pieces = HexPreview(bytes, {{16, 32}}, 48);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].text,
            "00000010  -- -- -- -- -- -- -- --  -- -- -- -- -- -- -- --  |                |\n");
}

}  // namespace
}  // namespace morvik::testing
