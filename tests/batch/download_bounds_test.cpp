// A small recording may announce a download of any size up to 4 GB. Check numbers from 1000 on
// can never arrive, so the lists, the map and the window state stay as small as those of a file
// of 1000 fragments, however large the announced size.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "batch/state_json.h"
#include "support/frame_builder.h"
#include "support/test_session.h"
#include "text/hex_text.h"

namespace morvik::testing {
namespace {

using nlohmann::json;

constexpr std::uint16_t kFileId = 0x0A1F;
const Bytes kLastNumbered(192, 0xAB);  // the payload of fragment 999, the only one received
// The map's full block as the window state writes it.
const std::string kBlock = "\u2588";

struct AnnouncedSizeCase {
  const char* label;
  std::uint32_t announcedSize;
  std::size_t missingEntries;
  std::string lastMissing;
  std::size_t filledEntries;
  std::string lastFilled;  // empty: the entry of fragment 999
  std::string mapEnd;      // after 999 "." and the block of fragment 999
  std::string segmentCount;
};

class AnnouncedSizeTest : public ::testing::TestWithParam<AnnouncedSizeCase> {};

TEST_P(AnnouncedSizeTest, ListsMapAndStateStaySmall) {
  const AnnouncedSizeCase& c = GetParam();
  TempDir inputs;
  const std::string path = inputs.File("announce.kss");
  KissRecording()
      .Frame(HeaderFragment(kFileId, 192, c.announcedSize, {}, "big.bin"))
      .Frame(FragmentFrame(kFileId, 999, kLastNumbered))
      .WriteTo(path);
  TestSession session;
  session.LoadKiss({path});

  session->OpenCatalogueEntry(FileId{kFileId});

  std::ostringstream text;
  batch::WriteStateJson(session->Window(), session->Stores(), {}, text);
  EXPECT_LT(text.str().size(), 512u * 1024);
  const json state = json::parse(text.str());
  const json& missing = state["MissingFragments"];
  ASSERT_EQ(missing.size(), c.missingEntries);
  EXPECT_EQ(missing[0], "0");
  EXPECT_EQ(missing[998], "998");
  EXPECT_EQ(missing.back(), c.lastMissing);
  const json& filled = state["FilledFragments"];
  ASSERT_EQ(filled.size(), c.filledEntries);
  EXPECT_EQ(filled[0], "000 | " + std::string(384, '0'));
  EXPECT_EQ(filled[999], "999 | " + HexBytes(kLastNumbered));
  EXPECT_EQ(filled.back(), c.lastFilled.empty() ? filled[999] : json(c.lastFilled));
  EXPECT_EQ(state["FragmentMap"], std::string(999, '.') + kBlock + c.mapEnd);
  EXPECT_EQ(state["SegmentCountLabel"], c.segmentCount);
  EXPECT_EQ(state["CurrentFileSize"], c.announcedSize);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AnnouncedSizeTest,
    ::testing::Values(AnnouncedSizeCase{"Exactly1000Fragments", 192'000, 999, "998", 1000, "", "|",
                                        "1 segments ok 999 segments missing "},
                      AnnouncedSizeCase{"1001Fragments", 192'001, 1000, "1000-1000", 1001,
                                        "1000-1000", "+|", "1 segments ok 1000 segments missing "},
                      AnnouncedSizeCase{"2000Fragments", 384'000, 1000, "1000-1999", 1001,
                                        "1000-1999", "+|", "1 segments ok 1999 segments missing "},
                      AnnouncedSizeCase{"FourGigabytes", 4'294'967'295u, 1000, "1000-22369621",
                                        1001, "1000-22369621", "+|",
                                        "1 segments ok 22369621 segments missing "}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace morvik::testing
