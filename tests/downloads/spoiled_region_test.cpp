// The spoiled part of a picture as a few rectangles: exact for the runs a gap of an uncompressed
// picture gives, whole rows and never more than the bound for scattered ones, and always over
// every pixel added.
#include "downloads/spoiled_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace morvik::testing {
namespace {

// Every row of rect lies in a rect of rects that holds its columns.
bool Covered(const std::vector<PixelRect>& rects, const PixelRect& rect) {
  std::int64_t rows = 0;
  for (const PixelRect& r : rects) {
    if (r.x > rect.x || r.x + r.width < rect.x + rect.width) continue;
    rows += std::max<std::int64_t>(
        0, std::min(r.y + r.height, rect.y + rect.height) - std::max(r.y, rect.y));
  }
  return rows == rect.height;
}

// Within the picture, top to bottom, no two sharing a row, no more than the bound.
void ExpectWellFormed(const std::vector<PixelRect>& rects, std::int64_t width,
                      std::int64_t height) {
  EXPECT_LE(rects.size(), kMostSpoiledRects);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const PixelRect& r = rects[i];
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= width &&
                r.y + r.height <= height)
        << i;
    if (i > 0) {
      EXPECT_LE(rects[i - 1].y + rects[i - 1].height, r.y) << i;
    }
  }
}

struct ExactCase {
  const char* name;
  std::vector<PixelRect> added;
  std::vector<PixelRect> rects;
};

class SpoiledRegionExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(SpoiledRegionExact, KeepsFewRunsAsTheyAre) {
  const ExactCase& c = GetParam();
  SpoiledRegion region(64, 96);
  for (const PixelRect& rect : c.added) region.Add(rect);
  EXPECT_EQ(region.Rects(), c.rects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiledRegionExact,
    ::testing::Values(
        // A gap of an uncompressed picture: the end of a row, whole rows, the start of a row.
        ExactCase{"AGapOfRows",
                  {{40, 10, 24, 1}, {0, 11, 64, 1}, {0, 12, 64, 1}, {0, 13, 20, 1}},
                  {{40, 10, 24, 1}, {0, 11, 64, 2}, {0, 13, 20, 1}}},
        // Bottom-up rows arrive from the bottom of the picture up.
        ExactCase{"RowsGivenFromTheBottomUp",
                  {{0, 30, 10, 1}, {0, 29, 64, 1}, {0, 28, 64, 1}, {50, 27, 14, 1}},
                  {{50, 27, 14, 1}, {0, 28, 64, 2}, {0, 30, 10, 1}}},
        ExactCase{"ClippedToThePicture",
                  {{-5, -5, 10, 7}, {60, 94, 100, 100}},
                  {{0, 0, 5, 2}, {60, 94, 4, 2}}},
        ExactCase{"NothingOutsideThePicture",
                  {{64, 0, 5, 5}, {0, 96, 5, 5}, {0, 0, 0, 5}, {0, 0, 5, -1}},
                  {}},
        ExactCase{"TwoRunsInOneRowMakeItWhole", {{0, 5, 3, 1}, {10, 5, 3, 1}}, {{0, 5, 64, 1}}}),
    [](const ::testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.name); });

TEST(SpoiledRegion, RowsFromOneOnAreOneRect) {
  SpoiledRegion region(64, 96);
  region.Add({3, 2, 4, 1});
  region.AddRowsFrom(40);
  EXPECT_EQ(region.Rects(), (std::vector<PixelRect>{{3, 2, 4, 1}, {0, 40, 64, 56}}));
}

// As a 1-bit picture of 2048 x 2048 pixels without every other fragment, compared pixel by
// pixel: a run wherever the two decodes differ, many in every row.
TEST(SpoiledRegion, ScatteredRunsOfALargePictureStayWithinTheBound) {
  constexpr std::int64_t kSide = 2048;
  SpoiledRegion region(kSide, kSide);
  std::vector<PixelRect> added;
  std::uint32_t state = 7;
  for (std::int64_t y = 0; y < kSide; ++y) {
    if (y / 6 % 2 == 1) continue;  // arrived
    for (std::int64_t x = 0; x < kSide; x += 2 + static_cast<std::int64_t>(state % 7)) {
      state = state * 1103515245u + 12345u;
      added.push_back({x, y, 1 + static_cast<std::int64_t>(state >> 29), 1});
      region.Add(added.back());
    }
  }
  const std::vector<PixelRect> rects = region.Rects();
  ExpectWellFormed(rects, kSide, kSide);
  for (const PixelRect& rect : added) {
    PixelRect clipped = rect;
    clipped.width = std::min(rect.width, kSide - rect.x);
    ASSERT_TRUE(Covered(rects, clipped)) << rect.x << "," << rect.y;
  }
}

TEST(SpoiledRegion, ManyBandsAreMergedOverTheNarrowestCleanRowsFirst) {
  SpoiledRegion region(100, 20000);
  for (std::int64_t y = 0; y < 600; y += 2) region.Add({10, y, 5, 1});
  region.Add({10, 10000, 5, 1});
  const std::vector<PixelRect> rects = region.Rects();
  ExpectWellFormed(rects, 100, 20000);
  // The rows between 599 and 10000 are the widest clean stretch: they stay clean.
  for (const PixelRect& rect : rects) {
    EXPECT_FALSE(rect.y < 10000 && rect.y + rect.height > 600) << rect.y << " " << rect.height;
  }
  EXPECT_EQ(rects.back(), (PixelRect{0, 10000, 100, 1}));
}

TEST(SpoiledRegion, NoValueOverflows) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  SpoiledRegion region(64, 96);
  region.Add({kMost, kMost, kMost, kMost});
  region.Add({kLeast, kLeast, kMost, kMost});
  region.Add({kLeast, 3, kLeast, kLeast});
  region.AddRowsFrom(kLeast);
  EXPECT_EQ(region.Rects(), (std::vector<PixelRect>{{0, 0, 64, 96}}));
  SpoiledRegion none(kLeast, kLeast);
  none.Add({0, 0, 5, 5});
  EXPECT_TRUE(none.Rects().empty());
}

}  // namespace
}  // namespace morvik::testing
