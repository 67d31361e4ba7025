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

using Announced = FileCatalogue::Announced;

// These tests fill a FileCatalogue through Announce and check its order, its lookup by ID and its
// text lines, then the conversion between a file ID and its four hex digits. Announce tells by its
// result whether the ID was new, and IndexOf gives the position in the sorted list, so an index
// can change when a smaller ID arrives later. Entry only shortens the building of test entries.
CatalogueEntry Entry(std::uint16_t id, std::string baseName, std::uint32_t totalSize) {
  return {FileId{id}, std::move(baseName), totalSize};
}

// Announces the entry's file under its ID.
Announced Announce(FileCatalogue& catalogue, const CatalogueEntry& entry) {
  return catalogue.Announce(entry.id, {entry.baseName, entry.totalSize, entry.digest});
}

TEST(FileCatalogueTest, KeepsEntriesSortedAndTheFirstOfEachId) {
  FileCatalogue catalogue;
  EXPECT_EQ(Announce(catalogue, Entry(0x0B00, "b.txt", 10)), Announced::kNewEntry);
  EXPECT_EQ(Announce(catalogue, Entry(0x0A1F, "pic.jpg", 768)), Announced::kNewEntry);
  EXPECT_EQ(Announce(catalogue, Entry(0x0B00, "b.txt", 10)), Announced::kUnchanged);
  EXPECT_EQ(Announce(catalogue, Entry(0x0009, "", 0)), Announced::kNewEntry);
  EXPECT_EQ(CatalogueLines(catalogue),
            (Entries{"0009 |  | 0", "0A1F | pic.jpg | 768", "0B00 | b.txt | 10"}));
  EXPECT_TRUE(catalogue.IdsOfSeveralFiles().empty());
}

// The satellite's file IDs have 16 bits and come again: a header of a listed ID that announces
// another file is kept with the entry, whose first announcement still decides its name and size.
struct AnnouncedAgainCase {
  const char* label;
  std::vector<AnnouncedFile> files;  // announced under 0A1F, in this order
  std::vector<Announced> results;
  std::string line;
};

class AnnouncedAgainTest : public ::testing::TestWithParam<AnnouncedAgainCase> {};

TEST_P(AnnouncedAgainTest, TheEntryKeepsEveryFileAnnouncedUnderItsId) {
  FileCatalogue catalogue;
  std::vector<Announced> results;
  for (const AnnouncedFile& file : GetParam().files)
    results.push_back(catalogue.Announce(FileId{0x0A1F}, file));
  EXPECT_EQ(results, GetParam().results);
  EXPECT_EQ(CatalogueLines(catalogue), Entries{GetParam().line});
  const CatalogueEntry& entry = catalogue.Entries().at(0);
  EXPECT_EQ(entry.baseName, GetParam().files[0].baseName);
  EXPECT_EQ(entry.totalSize, GetParam().files[0].totalSize);
  EXPECT_EQ(entry.digest, GetParam().files[0].digest);
  const bool several = GetParam().line.find("announced") != std::string::npos;
  EXPECT_EQ(entry.FilesAnnounced() > 1, several);
  EXPECT_EQ(catalogue.IdsOfSeveralFiles(),
            several ? std::vector<FileId>{FileId{0x0A1F}} : std::vector<FileId>{});
}

constexpr AnnouncedDigest kDigestA{0x58, 0x9c, 0x9c, 0xe9, 0x74, 0x5d, 0xc6, 0xb0};
constexpr AnnouncedDigest kDigestB{0x04, 0xf6, 0x3d, 0x51, 0x78, 0x9e, 0x38, 0x71};

std::vector<AnnouncedFile> NumberedFiles(int count) {
  std::vector<AnnouncedFile> files;
  for (int i = 1; i <= count; ++i)
    files.push_back({"f" + std::to_string(i), static_cast<std::uint32_t>(i), kDigestA});
  return files;
}

std::vector<Announced> NewThenAnother(std::size_t count) {
  std::vector<Announced> results(count, Announced::kAnotherFile);
  results[0] = Announced::kNewEntry;
  return results;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnnouncedAgainTest,
    ::testing::Values(
        AnnouncedAgainCase{"TheSameFileAgain",
                           {{"pic.bmp", 7734, kDigestB}, {"pic.bmp", 7734, kDigestB}},
                           {Announced::kNewEntry, Announced::kUnchanged},
                           "0A1F | pic.bmp | 7734"},
        AnnouncedAgainCase{
            "AnotherSizeAndName",
            {{"boot.txt", 400, kDigestA}, {"pass_0314.bmp", 7734, kDigestB}},
            {Announced::kNewEntry, Announced::kAnotherFile},
            "0A1F | boot.txt | 400 | announced twice: 400 boot.txt / 7734 pass_0314.bmp"},
        AnnouncedAgainCase{"AnotherSizeOnly",
                           {{"pic.bmp", 7734, kDigestB}, {"pic.bmp", 7735, kDigestB}},
                           {Announced::kNewEntry, Announced::kAnotherFile},
                           "0A1F | pic.bmp | 7734 | announced twice: 7734 pic.bmp / 7735 pic.bmp"},
        AnnouncedAgainCase{"AnotherNameOnly",
                           {{"pic.bmp", 7734, kDigestB}, {"pic2.bmp", 7734, kDigestB}},
                           {Announced::kNewEntry, Announced::kAnotherFile},
                           "0A1F | pic.bmp | 7734 | announced twice: 7734 pic.bmp / 7734 pic2.bmp"},
        AnnouncedAgainCase{"AnotherDigestOnly",
                           {{"pic.bmp", 7734, kDigestB}, {"pic.bmp", 7734, kDigestA}},
                           {Announced::kNewEntry, Announced::kAnotherFile},
                           "0A1F | pic.bmp | 7734 | announced twice: 7734 pic.bmp / 7734 pic.bmp"},
        AnnouncedAgainCase{
            "EachFileListedOnce",
            {{"a", 1, kDigestA}, {"b", 2, kDigestA}, {"a", 1, kDigestA}, {"b", 2, kDigestA}},
            {Announced::kNewEntry, Announced::kAnotherFile, Announced::kUnchanged,
             Announced::kUnchanged},
            "0A1F | a | 1 | announced twice: 1 a / 2 b"},
        AnnouncedAgainCase{"ThreeFiles",
                           {{"a", 1, kDigestA}, {"b", 2, kDigestA}, {"c", 3, kDigestB}},
                           {Announced::kNewEntry, Announced::kAnotherFile, Announced::kAnotherFile},
                           "0A1F | a | 1 | announced 3 times: 1 a / 2 b / 3 c"},
        AnnouncedAgainCase{"EightFilesAreListed", NumberedFiles(8), NewThenAnother(8),
                           "0A1F | f1 | 1 | announced 8 times: 1 f1 / 2 f2 / 3 f3 / 4 f4 / 5 f5 "
                           "/ 6 f6 / 7 f7 / 8 f8"},
        AnnouncedAgainCase{"MoreThanEightAreMarkedNotListed", NumberedFiles(11),
                           [] {
                             std::vector<Announced> results = NewThenAnother(9);
                             results.resize(11, Announced::kUnchanged);
                             return results;
                           }(),
                           "0A1F | f1 | 1 | announced more than 8 times: 1 f1 / 2 f2 / 3 f3 / 4 "
                           "f4 / 5 f5 / 6 f6 / 7 f7 / 8 f8 / ..."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FileCatalogueTest, KnowsTheIndexOfItsFileIdsExactly) {
  FileCatalogue catalogue;
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1F}), std::nullopt);
  Announce(catalogue, Entry(0x0A1F, "pic.jpg", 768));
  Announce(catalogue, Entry(0x0001, "a", 1));
  Announce(catalogue, Entry(0xFFFF, "z", 2));
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0001}), 0u);
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1F}), 1u);
  EXPECT_EQ(catalogue.IndexOf(FileId{0xFFFF}), 2u);
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1E}), std::nullopt);
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A20}), std::nullopt);
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0000}), std::nullopt);
  ASSERT_NE(catalogue.EntryOf(FileId{0x0A1F}), nullptr);
  EXPECT_EQ(catalogue.EntryOf(FileId{0x0A1F})->baseName, "pic.jpg");
  EXPECT_EQ(catalogue.EntryOf(FileId{0x0A20}), nullptr);
}

TEST(FileCatalogueTest, ClearEmptiesItForTheNextLoad) {
  FileCatalogue catalogue;
  Announce(catalogue, Entry(0x0A1F, "pic.jpg", 768));
  catalogue.Clear();
  EXPECT_TRUE(catalogue.Empty());
  EXPECT_EQ(catalogue.IndexOf(FileId{0x0A1F}), std::nullopt);
  EXPECT_EQ(Announce(catalogue, Entry(0x0A1F, "new.jpg", 1)), Announced::kNewEntry);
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
