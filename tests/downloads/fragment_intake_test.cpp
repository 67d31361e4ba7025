// Intake of file fragments: the fragment store, the latest announcement (the five file boxes) and
// the file catalogue.
#include "downloads/fragment_intake.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decoding/frame_state.h"
#include "support/frame_builder.h"
#include "support/store_texts.h"
#include "view/downloads_view.h"

namespace morvik::testing {
namespace {

using Digest = std::array<std::uint8_t, 8>;
using Entries = std::vector<std::string>;

// Frames pass through one FrameState into one FragmentIntake, and the tests look at the three
// results: the store, which keeps every frame, the latest announcement, which each header
// replaces, and the catalogue, where the first header of an ID wins. Add returns whether the frame
// was a header, not whether it made a new entry. The frame buffer lives on between frames, so
// bytes of an earlier, longer frame can still lie behind a shorter one. Several tests depend on
// that and on the order of their Add calls.
constexpr Digest kDigest{0xDE, 0xAD, 0xBE, 0xEF, 0x0A, 0x1B, 0x2C, 0x3D};

class FragmentIntakeTest : public ::testing::Test {
 protected:
  // Puts a frame into the frame state as a KISS reader does and hands it to the intake.
  void Add(const Bytes& ax25) {
    Bytes kiss{0};
    kiss.insert(kiss.end(), ax25.begin(), ax25.end());
    frame.TakeKissFrame(kiss);
    const FragmentTaken taken = intake.Add(frame);
    addedHeaders.push_back(taken != FragmentTaken::kData);
    anotherFile.push_back(taken == FragmentTaken::kHeaderOfAnotherFile);
  }

  void AddHeader(std::uint16_t fileId, std::uint32_t totalSize, std::string_view name) {
    // Fragment size and digest are fixed here; tests that need other values build the header
    // themselves.
    Add(HeaderFragment(fileId, 192, totalSize, kDigest, name));
  }

  // The five boxes as the window shows the latest announcement.
  DownloadsView Boxes() const {
    // A fresh view is filled on each call, so boxes that stay empty show that there was no
    // announcement to display.
    DownloadsView view;
    ShowAnnouncement(intake, view);
    return view;
  }
  Entries Catalogue() const { return CatalogueLines(intake.Catalogue()); }
  Entries Store() const { return FragmentStoreTexts(intake.Store()); }

  FrameState frame;
  FragmentIntake intake;
  std::vector<bool> addedHeaders;  // what Add said of each frame: a header,
  std::vector<bool> anotherFile;   // of an ID the catalogue listed with another file
};

// The announcement a header fragment makes.
struct Announced {
  std::uint16_t id;
  std::uint16_t fragmentSize;
  std::uint32_t totalSize;
  Digest digest;
  std::string fileName;
};

// Checks the announcement field by field. The ASSERT leaves only this helper, so it guards the
// dereferences below but doesn't end the calling test.
void ExpectAnnouncement(const FragmentIntake& intake, const Announced& expected) {
  const auto& latest = intake.LatestAnnouncement();
  ASSERT_TRUE(latest.has_value());
  EXPECT_EQ(latest->id, FileId{expected.id});
  EXPECT_EQ(latest->fragmentSize, expected.fragmentSize);
  EXPECT_EQ(latest->totalSize, expected.totalSize);
  EXPECT_EQ(latest->digest, expected.digest);
  EXPECT_EQ(latest->fileName, expected.fileName);
}

TEST_F(FragmentIntakeTest, StoresTheAx25FrameWhoseFieldsReadBackAsSent) {
  // C0 and DB are the KISS frame end and escape bytes. The frame is handed over already unescaped,
  // so both must be stored as plain payload.
  const Bytes data = FragmentFrame(0x0A1F, 12, {0xC0, 0xDB, 0x00, 0xAB, 0x0F});
  Add(data);
  ASSERT_EQ(intake.Store().Size(), 1u);
  const auto stored = intake.Store().Frame(0);
  EXPECT_EQ(Bytes(stored.begin(), stored.end()), data);
  EXPECT_EQ(StoredFileId(stored), FileId{0x0A1F});
  EXPECT_EQ(StoredFragmentNumber(stored), "012");
  const auto payload = StoredPayload(stored);
  EXPECT_EQ(Bytes(payload.begin(), payload.end()), (Bytes{0xC0, 0xDB, 0x00, 0xAB, 0x0F}));
  EXPECT_EQ(addedHeaders, std::vector<bool>{false});

  // The window state lists it as hex without blanks; character positions of the fields (1-based
  // 33, 39, 44 and 59).
  const Entries texts = Store();
  // Stops before texts[0] is used on an empty list.
  ASSERT_EQ(texts.size(), 1u);
  const std::string& entry = texts[0];
  EXPECT_EQ(entry, HexText(data));
  // Two characters stand for one byte, so byte n starts at character 2n: the ID at byte 19 is at
  // 38 and the payload at byte 29 is at 58. The number starts at 43 instead of 42 because the high
  // digit of byte 21 is skipped.
  EXPECT_EQ(entry.substr(32, 6), "FFFFE0");
  EXPECT_EQ(entry.substr(38, 4), "0A1F");
  EXPECT_EQ(entry.substr(43, 3), "012");
  EXPECT_EQ(entry.substr(58), "C0DB00AB0F");
}

TEST_F(FragmentIntakeTest, StoresOnlyTheFramesOwnBytesNotWhatAnEarlierLongerFrameLeft) {
  // Fills the buffer with 192 payload bytes, most of which the next frame, with a single one,
  // doesn't overwrite.
  Add(FragmentFrame(0x0A1F, 1, Bytes(192, 0x11)));
  const Bytes shorter = FragmentFrame(0x0A1F, 2, {0x22});
  Add(shorter);
  // Length is the index of the last byte in FrameBuffer, which is one more than the number of
  // AX.25 bytes.
  ASSERT_EQ(frame.Length(), static_cast<int>(shorter.size()) + 1);
  const auto stored = intake.Store().Frame(1);
  EXPECT_EQ(Bytes(stored.begin(), stored.end()), shorter);
  EXPECT_EQ(Store()[1], HexText(shorter));
}

TEST_F(FragmentIntakeTest, HeaderFragmentIsStoredTooWithNumberTextFFF) {
  const Bytes header = HeaderFragment(0x0A1F, 192, 768, kDigest, "img/pic.jpg");
  Add(header);
  EXPECT_EQ(addedHeaders, std::vector<bool>{true});
  ASSERT_EQ(intake.Store().Size(), 1u);
  EXPECT_EQ(StoredFragmentNumber(intake.Store().Frame(0)), kHeaderFragmentNumber);
  EXPECT_EQ(Store(), Entries{HexText(header)});
  EXPECT_EQ(Store()[0].substr(43, 3), "FFF");
}

TEST_F(FragmentIntakeTest, StoresEveryFrameInOrderOfArrivalTwiceIfSentTwice) {
  const Bytes second = FragmentFrame(0x0001, 2, Bytes(192, 0x22));
  const Bytes header = HeaderFragment(0x0001, 192, 600, kDigest, "a.bin");
  const Bytes first = FragmentFrame(0x0001, 1, Bytes(192, 0x11));
  // The same frame is added first and last; the store neither sorts by number nor drops
  // duplicates.
  for (const Bytes& f : {second, header, first, second}) Add(f);
  EXPECT_EQ(Store(), (Entries{HexText(second), HexText(header), HexText(first), HexText(second)}));
  EXPECT_EQ(addedHeaders, (std::vector<bool>{false, true, false, false}));
}

TEST_F(FragmentIntakeTest, HeaderFillsTheFiveBoxesAndAnnouncesTheFile) {
  AddHeader(0x0A1F, 768, "img/pic.jpg");
  ExpectAnnouncement(intake, {0x0A1F, 192, 768, kDigest, "img/pic.jpg"});
  EXPECT_EQ(Boxes().imageIdBox, "0A1F");
  EXPECT_EQ(Boxes().fragmentSizeBox, "192");
  EXPECT_EQ(Boxes().totalSizeBox, "768");
  EXPECT_EQ(Boxes().md5Box, "deadbeef0a1b2c3d");
  EXPECT_EQ(Boxes().fileNameBox, "img/pic.jpg");
  EXPECT_EQ(Catalogue(), Entries{"0A1F | pic.jpg | 768"});
  ASSERT_EQ(intake.Catalogue().Entries().size(), 1u);
  EXPECT_EQ(intake.Catalogue().Entries()[0],
            (CatalogueEntry{FileId{0x0A1F}, "pic.jpg", 768, kDigest}));
}

TEST_F(FragmentIntakeTest, LargestFieldValuesAreShownInFull) {
  // Every numeric field has all bits set, so reading one as signed would show a negative number.
  Add(HeaderFragment(0xFFFF, 65535, 4294967295u, {0, 0, 0, 0, 0, 0, 0, 0}, "x"));
  ExpectAnnouncement(intake, {0xFFFF, 65535, 4294967295u, {}, "x"});
  EXPECT_EQ(Boxes().imageIdBox, "FFFF");
  EXPECT_EQ(Boxes().fragmentSizeBox, "65535");
  EXPECT_EQ(Boxes().totalSizeBox, "4294967295");
  EXPECT_EQ(Boxes().md5Box, "0000000000000000");
  EXPECT_EQ(Catalogue(), Entries{"FFFF | x | 4294967295"});
}

TEST_F(FragmentIntakeTest, FileNameKeepsOnlyBytesTwelveTo122) {
  std::string name;
  // The counter is an int because an 8-bit one could never exceed 255 and the loop wouldn't end.
  for (int b = 0; b <= 255; ++b) name += static_cast<char>(b);
  AddHeader(0x0002, 5, name);
  std::string expected;
  for (int b = 12; b <= 122; ++b) expected += static_cast<char>(b);
  EXPECT_EQ(intake.LatestAnnouncement()->fileName, expected);
  EXPECT_EQ(Boxes().fileNameBox, expected);
  // The last "/" (47) is followed by "0" to "z"; "|" (124) never reaches a name.
  EXPECT_EQ(Catalogue(),
            Entries{"0002 | " + expected.substr(static_cast<std::size_t>('0' - 12)) + " | 5"});
}

TEST_F(FragmentIntakeTest, CarriageReturnAndBlankStayInTheName) {
  // Tab (9) and LF (10) lie below the kept range and "{" (123), "|" (124) and "~" (126) above it,
  // so these five vanish and their neighbours close up. CR (13) and blank (32) lie inside it.
  AddHeader(0x0003, 7, "a\tb\nc\rd e{f|g~h");
  EXPECT_EQ(Boxes().fileNameBox, "abc\rd efgh");
  EXPECT_EQ(Catalogue(), Entries{"0003 | abc\rd efgh | 7"});
}

struct BaseNameCase {
  const char* name;
  const char* baseName;
};

class BaseNameTest : public FragmentIntakeTest,
                     public ::testing::WithParamInterface<BaseNameCase> {};

TEST_P(BaseNameTest, CatalogueTakesThePartAfterTheLastSlash) {
  AddHeader(0x0A1F, 768, GetParam().name);
  EXPECT_EQ(Catalogue(), Entries{std::string("0A1F | ") + GetParam().baseName + " | 768"});
  // Calls BaseName directly as well, so a failure shows whether the split itself or the way
  // through the header is wrong.
  EXPECT_EQ(BaseName(GetParam().name), GetParam().baseName);
}

// A name that ends in "/" has an empty base name, and one without "/" is taken whole. In
// "../../etc/passwd" the folder steps are dropped too, leaving "passwd".
INSTANTIATE_TEST_SUITE_P(Names, BaseNameTest,
                         ::testing::Values(BaseNameCase{"img/2018/pic.jpg", "pic.jpg"},
                                           BaseNameCase{"pic.jpg", "pic.jpg"},
                                           BaseNameCase{"img/", ""}, BaseNameCase{"", ""},
                                           BaseNameCase{"/", ""}, BaseNameCase{"/x", "x"},
                                           BaseNameCase{"a//b", "b"},
                                           BaseNameCase{"../../etc/passwd", "passwd"}));

TEST_F(FragmentIntakeTest, FrameEndingBeforeTheNameGivesAnEmptyName) {
  // Leaves a long name in the buffer. The next header has none, so reading past its end would pick
  // up this text.
  AddHeader(0x0001, 100, "long/name/from/an/earlier/frame.txt");
  AddHeader(0x0A1F, 768, "");
  // The fixed header fields end at FrameBuffer index 44, and a name would start at 45.
  ASSERT_EQ(frame.Length(), 44);
  EXPECT_EQ(intake.LatestAnnouncement()->fileName, "");
  EXPECT_EQ(Boxes().fileNameBox, "");
  EXPECT_EQ(Catalogue(), (Entries{"0001 | frame.txt | 100", "0A1F |  | 768"}));
}

TEST_F(FragmentIntakeTest, FixedHeaderFieldsAreReadWhateverTheFrameLength) {
  Add(HeaderFragment(0x0001, 192, 768, kDigest, "first.bin"));
  // A header cut after its fragment size: total size and digest are the bytes the buffer holds.
  Bytes cut = HeaderFragment(0x0002, 64, 99, {1, 2, 3, 4, 5, 6, 7, 8}, "second.bin");
  // Keeps the file ID and the fragment size but cuts off the total size 99, the digest 1 to 8 and
  // the name.
  cut.resize(31);  // ends at FrameBuffer index 32
  Add(cut);
  ASSERT_EQ(frame.Length(), 32);
  // ID and fragment size are those of the cut frame, whereas 768 and kDigest are still in the
  // buffer from first.bin. The name is empty because, unlike the fixed fields, it is bounded by
  // the frame length.
  ExpectAnnouncement(intake, {0x0002, 64, 768, kDigest, ""});
  EXPECT_EQ(Boxes().imageIdBox, "0002");
  EXPECT_EQ(Boxes().fragmentSizeBox, "64");
  EXPECT_EQ(Boxes().totalSizeBox, "768");
  EXPECT_EQ(Boxes().md5Box, "deadbeef0a1b2c3d");
  EXPECT_EQ(Boxes().fileNameBox, "");
  EXPECT_EQ(Catalogue(), (Entries{"0001 | first.bin | 768", "0002 |  | 768"}));
  // The store keeps only the bytes the cut frame had.
  EXPECT_EQ(Store()[1], HexText(cut));
}

TEST_F(FragmentIntakeTest, FirstHeaderOfAnIdDecidesItsEntryTheLatestFillsTheBoxes) {
  Add(HeaderFragment(0x0A1F, 192, 768, kDigest, "img/pic.jpg"));
  const Digest other{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11};
  Add(HeaderFragment(0x0A1F, 200, 1000, other, "other.png"));
  EXPECT_EQ(addedHeaders, (std::vector<bool>{true, true}));
  // The ID is used again for another file: the entry keeps both.
  EXPECT_EQ(anotherFile, (std::vector<bool>{false, true}));
  EXPECT_EQ(Catalogue(),
            Entries{"0A1F | pic.jpg | 768 | announced twice: 768 pic.jpg / 1000 other.png"});
  ExpectAnnouncement(intake, {0x0A1F, 200, 1000, other, "other.png"});
  // The boxes of the opened entry show the announcement its line and its checks follow.
  ASSERT_NE(intake.AnnouncementOf(FileId{0x0A1F}), nullptr);
  EXPECT_EQ(intake.AnnouncementOf(FileId{0x0A1F})->fileName, "img/pic.jpg");
  EXPECT_EQ(intake.AnnouncementOf(FileId{0x0A1F})->totalSize, 768u);
  EXPECT_EQ(Boxes().imageIdBox, "0A1F");
  EXPECT_EQ(Boxes().fragmentSizeBox, "200");
  EXPECT_EQ(Boxes().totalSizeBox, "1000");
  EXPECT_EQ(Boxes().md5Box, "aabbccddeeff0011");
  EXPECT_EQ(Boxes().fileNameBox, "other.png");
  EXPECT_EQ(intake.Store().Size(), 2u);
}

TEST_F(FragmentIntakeTest, CatalogueStandsInOrderOfFileIds) {
  for (const std::uint16_t id : {0x0B00, 0x0A1F, 0x00FF, 0xFFFF, 0x0A20, 0x09FF, 0x0A1F}) {
    AddHeader(id, id, "f");
  }
  EXPECT_EQ(anotherFile, std::vector<bool>(7, false));  // 0A1F: the same file again
  EXPECT_EQ(Catalogue(), (Entries{"00FF | f | 255", "09FF | f | 2559", "0A1F | f | 2591",
                                  "0A20 | f | 2592", "0B00 | f | 2816", "FFFF | f | 65535"}));
}

TEST_F(FragmentIntakeTest, DataFragmentMakesNoEntryAndLeavesTheBoxes) {
  Add(FragmentFrame(0x0BAD, 0, Bytes(192, 1)));
  EXPECT_EQ(intake.Store().Size(), 1u);
  EXPECT_TRUE(intake.Catalogue().Empty());
  EXPECT_FALSE(intake.LatestAnnouncement().has_value());
  EXPECT_EQ(Boxes().imageIdBox, "");

  AddHeader(0x0A1F, 768, "pic.jpg");
  // One data fragment belongs to the announced file and the next to an unknown ID; neither may
  // touch the catalogue or the announcement.
  Add(FragmentFrame(0x0A1F, 1, Bytes(192, 2)));
  Add(FragmentFrame(0x0C00, 1, Bytes(192, 3)));
  EXPECT_EQ(intake.Store().Size(), 4u);
  EXPECT_EQ(Catalogue(), Entries{"0A1F | pic.jpg | 768"});
  ExpectAnnouncement(intake, {0x0A1F, 192, 768, kDigest, "pic.jpg"});
  EXPECT_EQ(Boxes().imageIdBox, "0A1F");
  EXPECT_EQ(Boxes().fileNameBox, "pic.jpg");
}

// Four near misses of 7FFF: the lowest bit cleared, the top bit set, the lowest bit of the first
// byte cleared, and 0FFF, whose number text is "FFF" like that of a real header. They are still
// stored, as data fragments.
TEST_F(FragmentIntakeTest, OnlyNumberField7FFFMarksAHeader) {
  for (const std::array<std::uint8_t, 2> number :
       {std::array<std::uint8_t, 2>{0x7F, 0xFE}, std::array<std::uint8_t, 2>{0xFF, 0xFF},
        std::array<std::uint8_t, 2>{0x7E, 0xFF}, std::array<std::uint8_t, 2>{0x0F, 0xFF}}) {
    Bytes frameBytes = HeaderFragment(0x0A1F, 192, 768, kDigest, "pic.jpg");
    frameBytes[21] = number[0];  // FrameBuffer 23
    frameBytes[22] = number[1];  // FrameBuffer 24
    Add(frameBytes);
  }
  EXPECT_EQ(addedHeaders, std::vector<bool>(4, false));
  EXPECT_EQ(intake.Store().Size(), 4u);
  EXPECT_TRUE(intake.Catalogue().Empty());
  EXPECT_FALSE(intake.LatestAnnouncement().has_value());
  EXPECT_EQ(Boxes().imageIdBox, "");
  EXPECT_EQ(Boxes().md5Box, "");
  EXPECT_EQ(Boxes().fileNameBox, "");
}

TEST_F(FragmentIntakeTest, ClearingTheStoreAndTheCatalogueKeepsTheLatestAnnouncement) {
  AddHeader(0x0A1F, 768, "img/pic.jpg");
  Add(FragmentFrame(0x0A1F, 0, Bytes(192, 1)));

  // The store is cleared first and alone, to show that the catalogue entry doesn't depend on the
  // stored frames.
  intake.ClearStore();
  EXPECT_TRUE(intake.Store().Empty());
  EXPECT_EQ(Catalogue(), Entries{"0A1F | pic.jpg | 768"});
  intake.ClearCatalogue();
  EXPECT_TRUE(intake.Catalogue().Empty());
  ExpectAnnouncement(intake, {0x0A1F, 192, 768, kDigest, "img/pic.jpg"});

  // An ID announced before the clear is announced anew by its next header.
  AddHeader(0x0A1F, 10, "new.jpg");
  // With the catalogue empty, the first-header rule starts afresh, so new.jpg and 10 are taken.
  EXPECT_EQ(Catalogue(), Entries{"0A1F | new.jpg | 10"});
  // Just the new header is stored: ClearStore removed the two frames before it.
  EXPECT_EQ(Store().size(), 1u);
}

}  // namespace
}  // namespace morvik::testing
