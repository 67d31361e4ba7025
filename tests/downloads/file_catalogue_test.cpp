// The catalogue of announced files: one entry per file ID, in order of the IDs, and the file IDs
// as four hex digits.
#include "downloads/file_catalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "downloads/file_id.h"
#include "support/store_texts.h"

namespace morvik::testing {
namespace {

using Entries = std::vector<std::string>;

// These tests fill a FileCatalogue through Announce and check its order, its lookup by ID and its
// text lines, then the conversion between a file ID and its four hex digits. Announce tells by its
// result whether the ID was new, and IndexOf gives the position in the sorted list, so an index
// can change when a smaller ID arrives later. Entry only shortens the building of test entries.
CatalogueEntry Entry(std::uint16_t id, std::string baseName, std::uint32_t totalSize) {
  return {FileId{id}, std::move(baseName), totalSize};
}

TEST(FileCatalogueTest, KeepsEntriesSortedAndTheFirstOfEachId) {
  FileCatalogue catalogue;
  EXPECT_TRUE(catalogue.Announce(Entry(0x0B00, "b.txt", 10)));
  EXPECT_TRUE(catalogue.Announce(Entry(0x0A1F, "pic.jpg", 768)));
  // A second announcement of 0B00 returns false and changes neither the name nor the size, so
  // b.txt and 10 remain.
  EXPECT_FALSE(catalogue.Announce(Entry(0x0B00, "again.txt", 99)));
  // An empty name and a size of 0 are accepted; the line then has two blanks between its
  // separators.
  EXPECT_TRUE(catalogue.Announce(Entry(0x0009, "", 0)));
  EXPECT_EQ(CatalogueLines(catalogue),
            (Entries{"0009 |  | 0", "0A1F | pic.jpg | 768", "0B00 | b.txt | 10"}));
}

TEST(FileCatalogueTest, KnowsTheIndexOfItsFileIdsExactly) {
  FileCatalogue catalogue;
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1F}), std::nullopt);
  catalogue.Announce(Entry(0x0A1F, "pic.jpg", 768));
  catalogue.Announce(Entry(0x0001, "a", 1));
  catalogue.Announce(Entry(0xFFFF, "z", 2));
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0001}), 0u);
  // 0A1F was announced first and stood at index 0 until 0001 was sorted in before it.
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1F}), 1u);
  EXPECT_EQ(catalogue.IndexOf(FileId{0xFFFF}), 2u);
  // The direct neighbours of a held ID, and an ID below the smallest, must not be found: a search
  // that stops at the first entry not less than the ID still has to compare for equality.
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1E}), std::nullopt);
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A20}), std::nullopt);
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0000}), std::nullopt);
}

TEST(FileCatalogueTest, ClearEmptiesItForTheNextLoad) {
  FileCatalogue catalogue;
  catalogue.Announce(Entry(0x0A1F, "pic.jpg", 768));
  catalogue.Clear();
  EXPECT_TRUE(catalogue.Empty());
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1F}), std::nullopt);
  // The result is true again because Clear also forgets which IDs were known; otherwise the old ID
  // would be refused.
  EXPECT_TRUE(catalogue.Announce(Entry(0x0A1F, "new.jpg", 1)));
  EXPECT_EQ(CatalogueLines(catalogue), Entries{"0A1F | new.jpg | 1"});
}

TEST(CatalogueLineTest, ShowsTheLargestSizeInFullAndTheNameAsItIs) {
  EXPECT_EQ(CatalogueLine(Entry(0xFFFF, "x", 4294967295u)), "FFFF | x | 4294967295");
  EXPECT_EQ(CatalogueLine(Entry(0x0000, "a b\rc", 0)), "0000 | a b\rc | 0");
}

TEST(FileIdTextTest, IsFourUpperCaseHexDigitsWhoseTextOrderIsTheNumericOrder) {
  EXPECT_EQ(FileIdText(FileId{0x0000}), "0000");
  EXPECT_EQ(FileIdText(FileId{0x0A1F}), "0A1F");
  EXPECT_EQ(FileIdText(FileId{0x00FF}), "00FF");
  EXPECT_EQ(FileIdText(FileId{0xFFFF}), "FFFF");
  // The steps include carries and the change from digit to letter: 0009 to 000A holds as text
  // because '9' sorts before 'A' in ASCII, and 9FFF to A000 does so in the first place.
  for (const std::uint16_t low : {0x0009, 0x000A, 0x00F0, 0x0100, 0x0A1F, 0x9FFF, 0xA000}) {
    const FileId a{low};
    const FileId b{static_cast<std::uint16_t>(low + 1)};
    EXPECT_LT(a, b);
    EXPECT_LT(FileIdText(a), FileIdText(b)) << low;
  }
}

// An id of std::nullopt means that the text must be refused.
struct ParseFileIdCase {
  const char* text;
  std::optional<std::uint16_t> id;
};

class ParseFileIdTest : public ::testing::TestWithParam<ParseFileIdCase> {};

TEST_P(ParseFileIdTest, TakesExactlyFourHexDigitsInEitherCase) {
  const auto parsed = ParseFileId(GetParam().text);
  ASSERT_EQ(parsed.has_value(), GetParam().id.has_value());
  if (parsed) {
    EXPECT_EQ(parsed->value, *GetParam().id);
    // Writing the ID and parsing it again gives the same value, also for lower-case input: "0a1f"
    // becomes 0A1F, then "0A1F", then 0A1F.
    EXPECT_EQ(ParseFileId(FileIdText(*parsed)), parsed);
  }
}

// The refused texts include the ASCII neighbours of the accepted ranges (":" after "9", "@" before
// "A", "`" before "a", "G" and "g"), the sign, blank and "0x" forms that strtol would take, and a
// byte above 127, which is negative where char is signed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFileIdTest,
    ::testing::Values(ParseFileIdCase{"0A1F", 0x0A1F}, ParseFileIdCase{"0a1f", 0x0A1F},
                      ParseFileIdCase{"0000", 0x0000}, ParseFileIdCase{"FFFF", 0xFFFF},
                      ParseFileIdCase{"fFfF", 0xFFFF}, ParseFileIdCase{"", std::nullopt},
                      ParseFileIdCase{"0A1", std::nullopt}, ParseFileIdCase{"00A1F", std::nullopt},
                      ParseFileIdCase{"0A1G", std::nullopt}, ParseFileIdCase{" A1F", std::nullopt},
                      ParseFileIdCase{"0A1F ", std::nullopt}, ParseFileIdCase{"+A1F", std::nullopt},
                      ParseFileIdCase{"-001", std::nullopt}, ParseFileIdCase{"0x1F", std::nullopt},
                      ParseFileIdCase{"0A:F", std::nullopt}, ParseFileIdCase{"0A@F", std::nullopt},
                      ParseFileIdCase{"0A`F", std::nullopt}, ParseFileIdCase{"0Ag1", std::nullopt},
                      ParseFileIdCase{"0A1\xC6", std::nullopt}));

}  // namespace
}  // namespace morvik::testing
