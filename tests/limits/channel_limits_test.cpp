// Where a value lies against a channel's limits.
#include "limits/channel_limits.h"

#include <gtest/gtest.h>

#include <limits>

namespace morvik {
namespace {

// Stands for a bound that is not set, which leaves the cases below readable as rows of four.
constexpr std::nullopt_t _ = std::nullopt;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The bounds stand in the order red low, yellow low, yellow high, red high. A case for the green
// range leaves out the last two fields, which are then not compared.
struct ClassifyCase {
  const char* name;
  std::array<std::optional<double>, kLimitBoundCount> bounds;
  double value;
  LimitLevel level;
  LimitBound bound = LimitBound::kRedLow;  // outside the green range
  double beyond = 0;
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, GivesTheLevelAndTheOutermostBoundCrossed) {
  const ClassifyCase& c = GetParam();
  ChannelLimits limits;
  limits.bounds = c.bounds;
  const LimitCrossing crossing = Classify(limits, c.value);
  EXPECT_EQ(crossing.level, c.level);
  // Inside the green range no bound is crossed, so there is nothing more to compare.
  if (c.level == LimitLevel::kGreen) return;
  EXPECT_EQ(crossing.bound, c.bound);
  // Compared with a tolerance because differences such as 3.0 - 2.9 are not exactly 0.1 in a
  // double.
  EXPECT_NEAR(crossing.beyond, c.beyond, 1e-9);
}

using L = LimitLevel;
using B = LimitBound;

// A bound belongs to the milder side. With 3.0 and 3.5 as the low bounds, 3.0 is not below red
// low, so it is yellow and 3.5 - 3.0 = 0.5 beyond yellow low; 2.5 is red and its distance counts
// from red low, again 0.5. Where both bounds are 3.0, a value of 2.9 crosses both and the red one
// counts. NaN compares false with every bound and -0.0 equals 0.0, so both are green.
INSTANTIATE_TEST_SUITE_P(
    Values, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"inside", {3.0, 3.5, 4.0, 4.5}, 3.75, L::kGreen},
        ClassifyCase{"onYellowLow", {3.0, 3.5, 4.0, 4.5}, 3.5, L::kGreen},
        ClassifyCase{"onYellowHigh", {3.0, 3.5, 4.0, 4.5}, 4.0, L::kGreen},
        ClassifyCase{"belowYellowLow", {3.0, 3.5, 4.0, 4.5}, 3.25, L::kYellow, B::kYellowLow, 0.25},
        ClassifyCase{"onRedLowIsYellow", {3.0, 3.5, 4.0, 4.5}, 3.0, L::kYellow, B::kYellowLow, 0.5},
        ClassifyCase{"belowRedLow", {3.0, 3.5, 4.0, 4.5}, 2.5, L::kRed, B::kRedLow, 0.5},
        ClassifyCase{
            "aboveYellowHigh", {3.0, 3.5, 4.0, 4.5}, 4.25, L::kYellow, B::kYellowHigh, 0.25},
        ClassifyCase{
            "onRedHighIsYellow", {3.0, 3.5, 4.0, 4.5}, 4.5, L::kYellow, B::kYellowHigh, 0.5},
        ClassifyCase{"aboveRedHigh", {3.0, 3.5, 4.0, 4.5}, 5.0, L::kRed, B::kRedHigh, 0.5},
        // Without a yellow bound the red one bounds the green range.
        ClassifyCase{"redLowOnly", {3.0, _, _, _}, 2.0, L::kRed, B::kRedLow, 1.0},
        ClassifyCase{"onRedLowOnly", {3.0, _, _, _}, 3.0, L::kGreen},
        ClassifyCase{"yellowHighOnly", {_, _, 60, _}, 1e9, L::kYellow, B::kYellowHigh, 1e9 - 60},
        ClassifyCase{"openSide", {_, _, 60, _}, -1e9, L::kGreen},
        ClassifyCase{"equalBoundsAreRed", {3.0, 3.0, _, _}, 2.9, L::kRed, B::kRedLow, 0.1},
        ClassifyCase{"noBounds", {_, _, _, _}, 123, L::kGreen},
        ClassifyCase{"notANumber", {3.0, 3.5, 4.0, 4.5}, kNan, L::kGreen},
        ClassifyCase{"negativeZeroOnZero", {_, 0.0, _, _}, -0.0, L::kGreen}),
    [](const ::testing::TestParamInfo<ClassifyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace morvik
