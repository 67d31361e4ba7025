// Maidenhead locators both ways, checked at places whose locators radio amateurs know.
#include "text/maidenhead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvik::testing {
namespace {

struct KnownPlace {
  const char* name;
  double latitude;
  double longitude;
  const char* locator;
};

class LocatorOfTest : public ::testing::TestWithParam<KnownPlace> {};

TEST_P(LocatorOfTest, GivesTheSquareThePlaceLiesIn) {
  EXPECT_EQ(LocatorOf(GetParam().latitude, GetParam().longitude), GetParam().locator);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LocatorOfTest,
    ::testing::Values(KnownPlace{"W1AW", 41.714775, -72.727260, "FN31pr"},
                      KnownPlace{"ZeroZero", 0, 0, "JJ00aa"},
                      KnownPlace{"SouthWestCorner", -90, -180, "AA00aa"},
                      KnownPlace{"NorthPoleAndAntimeridian", 90, 180, "RR99xx"},
                      KnownPlace{"JustWestOfGreenwich", 51.4779, -0.0015, "IO91xl"},
                      KnownPlace{"TheSampleStation", 49.73145, -8.95564, "IN59mr"}),
    [](const auto& info) { return info.param.name; });

TEST(LocatorCentreTest, IsTheMiddleOfTheFieldSquareOrSubsquare) {
  const auto near = [](std::string_view locator, double latitude, double longitude) {
    const auto centre = LocatorCentre(locator);
    ASSERT_TRUE(std::holds_alternative<GridPosition>(centre)) << locator;
    EXPECT_NEAR(std::get<GridPosition>(centre).latitude, latitude, 1e-9) << locator;
    EXPECT_NEAR(std::get<GridPosition>(centre).longitude, longitude, 1e-9) << locator;
  };
  near("FN31", 41.5, -73.0);
  near("fn31PR", 41 + 17.0 / 24 + 1.0 / 48, -74 + 15.0 / 12 + 1.0 / 24);
  near("FN31pr37", 41 + 17.0 / 24 + 7.0 / 240 + 1.0 / 480, -74 + 15.0 / 12 + 3.0 / 120 + 1.0 / 240);
  // Its centre lies in the square again.
  const auto centre = std::get<GridPosition>(LocatorCentre("JN49ar"));
  EXPECT_EQ(LocatorOf(centre.latitude, centre.longitude), "JN49ar");
}

TEST(LocatorCentreTest, RefusesWhatIsNotALocator) {
  for (const char* text :
       {"", "JN4", "JN49a", "SN49", "JS49", "JN4A", "JN49ay", "JN49ar3A", "JN49ar377", " JN49"}) {
    const auto centre = LocatorCentre(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(centre)) << text;
    EXPECT_EQ(std::get<std::string>(centre),
              "\"" + std::string(text) +
                  "\" is not a Maidenhead locator (such as JN49, JN49ar or JN49ar37)");
  }
}

TEST(LocatorOfTest, APositionThatIsNoNumberHasNoLocator) {
  EXPECT_EQ(LocatorOf(std::nan(""), 0), "");
  EXPECT_EQ(LocatorOf(0, INFINITY), "");
}

}  // namespace
}  // namespace morvik::testing
