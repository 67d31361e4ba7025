// Intake of file fragments: the fragment store, the five file boxes and the file catalogue.
#include "downloads/fragment_intake.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decoding/frame_state.h"
#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

using Digest = std::array<std::uint8_t, 8>;
using Entries = std::vector<std::string>;

constexpr Digest kDigest{0xDE, 0xAD, 0xBE, 0xEF, 0x0A, 0x1B, 0x2C, 0x3D};

class FragmentIntakeTest : public ::testing::Test {
 protected:
  // Puts a frame into the frame state as a KISS reader does and hands it to the intake.
  void Add(const Bytes& ax25) {
    frame.frameBuffer[1] = 0;
    for (std::size_t i = 0; i < ax25.size(); ++i) {
      frame.frameBuffer[static_cast<int>(i) + 2] = ax25[i];
    }
    frame.frameLength = static_cast<int>(ax25.size()) + 1;
    BuildFrameHexText(frame);
    AddFragment(frame, intake);
  }

  void AddHeader(std::uint16_t fileId, std::uint32_t totalSize, std::string_view name) {
    Add(HeaderFragment(fileId, 192, totalSize, kDigest, name));
  }

  FrameState frame;
  FragmentIntake intake;
};

TEST_F(FragmentIntakeTest, StoresTheFrameAsHexWithoutBlanks) {
  const Bytes data = FragmentFrame(0x0A1F, 12, {0xC0, 0xDB, 0x00, 0xAB, 0x0F});
  Add(data);
  ASSERT_EQ(intake.fragmentStore.size(), 1u);
  const std::string& entry = intake.fragmentStore[0];
  EXPECT_EQ(entry, HexText(data));
  EXPECT_EQ(entry.find(' '), std::string::npos);
  EXPECT_EQ(entry.size(), 2 * data.size());
  // Character positions of the fields (1-based 33, 39, 44 and 59).
  EXPECT_EQ(entry.substr(32, 6), "FFFFE0");
  EXPECT_EQ(entry.substr(38, 4), "0A1F");
  EXPECT_EQ(entry.substr(43, 3), "012");
  EXPECT_EQ(entry.substr(58), "C0DB00AB0F");
}

TEST_F(FragmentIntakeTest, HeaderFragmentIsStoredTooWithNumberTextFFF) {
  const Bytes header = HeaderFragment(0x0A1F, 192, 768, kDigest, "img/pic.jpg");
  Add(header);
  ASSERT_EQ(intake.fragmentStore.size(), 1u);
  EXPECT_EQ(intake.fragmentStore[0], HexText(header));
  EXPECT_EQ(intake.fragmentStore[0].substr(43, 3), "FFF");
}

TEST_F(FragmentIntakeTest, StoresEveryFrameInOrderOfArrivalTwiceIfSentTwice) {
  const Bytes second = FragmentFrame(0x0001, 2, Bytes(192, 0x22));
  const Bytes header = HeaderFragment(0x0001, 192, 600, kDigest, "a.bin");
  const Bytes first = FragmentFrame(0x0001, 1, Bytes(192, 0x11));
  for (const Bytes& f : {second, header, first, second}) Add(f);
  EXPECT_EQ(intake.fragmentStore,
            (Entries{HexText(second), HexText(header), HexText(first), HexText(second)}));
}

TEST_F(FragmentIntakeTest, HeaderFillsTheFiveBoxesAndAnnouncesTheFile) {
  AddHeader(0x0A1F, 768, "img/pic.jpg");
  EXPECT_EQ(intake.boxes.imageId, "0A1F");
  EXPECT_EQ(intake.boxes.fragmentSize, "192");
  EXPECT_EQ(intake.boxes.totalSize, "768");
  EXPECT_EQ(intake.boxes.md5, "deadbeef0a1b2c3d");
  EXPECT_EQ(intake.boxes.fileName, "img/pic.jpg");
  EXPECT_EQ(intake.fileCatalogue.Entries(), Entries{"0A1F | pic.jpg | 768"});
}

TEST_F(FragmentIntakeTest, LargestFieldValuesAreShownInFull) {
  Add(HeaderFragment(0xFFFF, 65535, 4294967295u, {0, 0, 0, 0, 0, 0, 0, 0}, "x"));
  EXPECT_EQ(intake.boxes.imageId, "FFFF");
  EXPECT_EQ(intake.boxes.fragmentSize, "65535");
  EXPECT_EQ(intake.boxes.totalSize, "4294967295");
  EXPECT_EQ(intake.boxes.md5, "0000000000000000");
  EXPECT_EQ(intake.fileCatalogue.Entries(), Entries{"FFFF | x | 4294967295"});
}

TEST_F(FragmentIntakeTest, FileNameKeepsOnlyBytesTwelveTo122) {
  std::string name;
  for (int b = 0; b <= 255; ++b) name += static_cast<char>(b);
  AddHeader(0x0002, 5, name);
  std::string expected;
  for (int b = 12; b <= 122; ++b) expected += static_cast<char>(b);
  EXPECT_EQ(intake.boxes.fileName, expected);
  // The last "/" (47) is followed by "0" to "z"; "|" (124) never reaches a name.
  EXPECT_EQ(intake.fileCatalogue.Entries(),
            Entries{"0002 | " + expected.substr(static_cast<std::size_t>('0' - 12)) + " | 5"});
}

TEST_F(FragmentIntakeTest, CarriageReturnAndBlankStayInTheName) {
  AddHeader(0x0003, 7, "a\tb\nc\rd e{f|g~h");
  EXPECT_EQ(intake.boxes.fileName, "abc\rd efgh");
  EXPECT_EQ(intake.fileCatalogue.Entries(), Entries{"0003 | abc\rd efgh | 7"});
}

struct BaseNameCase {
  const char* name;
  const char* baseName;
};

class BaseNameTest : public FragmentIntakeTest,
                     public ::testing::WithParamInterface<BaseNameCase> {};

TEST_P(BaseNameTest, CatalogueTakesThePartAfterTheLastSlash) {
  AddHeader(0x0A1F, 768, GetParam().name);
  EXPECT_EQ(intake.fileCatalogue.Entries(),
            Entries{std::string("0A1F | ") + GetParam().baseName + " | 768"});
  EXPECT_EQ(BaseName(GetParam().name), GetParam().baseName);
}

INSTANTIATE_TEST_SUITE_P(Names, BaseNameTest,
                         ::testing::Values(BaseNameCase{"img/2018/pic.jpg", "pic.jpg"},
                                           BaseNameCase{"pic.jpg", "pic.jpg"},
                                           BaseNameCase{"img/", ""}, BaseNameCase{"", ""},
                                           BaseNameCase{"/", ""}, BaseNameCase{"/x", "x"},
                                           BaseNameCase{"a//b", "b"},
                                           BaseNameCase{"../../etc/passwd", "passwd"}));

TEST_F(FragmentIntakeTest, FrameEndingBeforeTheNameGivesAnEmptyName) {
  AddHeader(0x0001, 100, "long/name/from/an/earlier/frame.txt");
  AddHeader(0x0A1F, 768, "");
  ASSERT_EQ(frame.frameLength, 44);
  EXPECT_EQ(intake.boxes.fileName, "");
  EXPECT_EQ(intake.fileCatalogue.Entries(), (Entries{"0001 | frame.txt | 100", "0A1F |  | 768"}));
}

TEST_F(FragmentIntakeTest, FixedHeaderFieldsAreReadWhateverTheFrameLength) {
  Add(HeaderFragment(0x0001, 192, 768, kDigest, "first.bin"));
  // A header cut after its fragment size: total size and digest are the bytes the buffer holds.
  Bytes cut = HeaderFragment(0x0002, 64, 99, {1, 2, 3, 4, 5, 6, 7, 8}, "second.bin");
  cut.resize(31);  // ends at FrameBuffer index 32
  Add(cut);
  ASSERT_EQ(frame.frameLength, 32);
  EXPECT_EQ(intake.boxes.imageId, "0002");
  EXPECT_EQ(intake.boxes.fragmentSize, "64");
  EXPECT_EQ(intake.boxes.totalSize, "768");
  EXPECT_EQ(intake.boxes.md5, "deadbeef0a1b2c3d");
  EXPECT_EQ(intake.boxes.fileName, "");
  EXPECT_EQ(intake.fileCatalogue.Entries(), (Entries{"0001 | first.bin | 768", "0002 |  | 768"}));
}

TEST_F(FragmentIntakeTest, FirstHeaderOfAnIdDecidesItsEntryTheLatestFillsTheBoxes) {
  Add(HeaderFragment(0x0A1F, 192, 768, kDigest, "img/pic.jpg"));
  Add(HeaderFragment(0x0A1F, 200, 1000, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x11},
                     "other.png"));
  EXPECT_EQ(intake.fileCatalogue.Entries(), Entries{"0A1F | pic.jpg | 768"});
  EXPECT_EQ(intake.boxes.imageId, "0A1F");
  EXPECT_EQ(intake.boxes.fragmentSize, "200");
  EXPECT_EQ(intake.boxes.totalSize, "1000");
  EXPECT_EQ(intake.boxes.md5, "aabbccddeeff0011");
  EXPECT_EQ(intake.boxes.fileName, "other.png");
  EXPECT_EQ(intake.fragmentStore.size(), 2u);
}

TEST_F(FragmentIntakeTest, CatalogueStandsInOrderOfFileIds) {
  for (const std::uint16_t id : {0x0B00, 0x0A1F, 0x00FF, 0xFFFF, 0x0A20, 0x09FF, 0x0A1F}) {
    AddHeader(id, id, "f");
  }
  EXPECT_EQ(intake.fileCatalogue.Entries(),
            (Entries{"00FF | f | 255", "09FF | f | 2559", "0A1F | f | 2591", "0A20 | f | 2592",
                     "0B00 | f | 2816", "FFFF | f | 65535"}));
}

TEST_F(FragmentIntakeTest, DataFragmentMakesNoEntryAndLeavesTheBoxes) {
  Add(FragmentFrame(0x0BAD, 0, Bytes(192, 1)));
  EXPECT_EQ(intake.fragmentStore.size(), 1u);
  EXPECT_TRUE(intake.fileCatalogue.Empty());
  EXPECT_EQ(intake.boxes.imageId, "");

  AddHeader(0x0A1F, 768, "pic.jpg");
  Add(FragmentFrame(0x0A1F, 1, Bytes(192, 2)));
  Add(FragmentFrame(0x0C00, 1, Bytes(192, 3)));
  EXPECT_EQ(intake.fragmentStore.size(), 4u);
  EXPECT_EQ(intake.fileCatalogue.Entries(), Entries{"0A1F | pic.jpg | 768"});
  EXPECT_EQ(intake.boxes.imageId, "0A1F");
  EXPECT_EQ(intake.boxes.fileName, "pic.jpg");
}

TEST_F(FragmentIntakeTest, OnlyNumberField7FFFMarksAHeader) {
  for (const std::array<std::uint8_t, 2> number :
       {std::array<std::uint8_t, 2>{0x7F, 0xFE}, std::array<std::uint8_t, 2>{0xFF, 0xFF},
        std::array<std::uint8_t, 2>{0x7E, 0xFF}, std::array<std::uint8_t, 2>{0x0F, 0xFF}}) {
    Bytes frameBytes = HeaderFragment(0x0A1F, 192, 768, kDigest, "pic.jpg");
    frameBytes[21] = number[0];  // FrameBuffer 23
    frameBytes[22] = number[1];  // FrameBuffer 24
    Add(frameBytes);
  }
  EXPECT_EQ(intake.fragmentStore.size(), 4u);
  EXPECT_TRUE(intake.fileCatalogue.Empty());
  EXPECT_EQ(intake.boxes.imageId, "");
  EXPECT_EQ(intake.boxes.md5, "");
  EXPECT_EQ(intake.boxes.fileName, "");
}

}  // namespace
}  // namespace morvik::testing
