// The element set in use among those kept: chosen by the NORAD number as it is set, or none with
// the reason.
#include "orbit/satellite_elements.h"

#include <gtest/gtest.h>

#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

TwoLineElements Numbered(std::int64_t number, const char* epoch, double meanMotion = 15.22) {
  OrbitShape shape;
  shape.meanMotion = meanMotion;
  TwoLineElements elements = ElementsOf(epoch, shape);
  elements.catalogueNumber = number;
  return elements;
}

TEST(SatelliteElementsTest, TheSetOfTheNoradNumberIsUsedAndChosenAgainWhenItChanges) {
  SatelliteElements satellite;
  EXPECT_FALSE(satellite.AnyKept());
  EXPECT_EQ(satellite.InUse(), nullptr);
  satellite.Keep({Numbered(99999, "2026-03-10 00:00:00"), Numbered(11111, "2026-03-11 00:00:00"),
                  Numbered(99999, "2026-03-12 00:00:00")},
                 99999);
  ASSERT_NE(satellite.InUse(), nullptr);
  EXPECT_EQ(satellite.InUse()->elements.catalogueNumber, 99999);
  EXPECT_EQ(satellite.InUse()->elements.epoch, Utc("2026-03-12 00:00:00"));  // the latest
  EXPECT_EQ(satellite.InUse()->propagator.Epoch(), Utc("2026-03-12 00:00:00"));
  EXPECT_EQ(satellite.NotUsed(), "");

  satellite.Choose(22222);
  EXPECT_EQ(satellite.InUse(), nullptr);
  EXPECT_EQ(satellite.NotUsed(),
            "the file holds no element set of NORAD 22222 (it holds 11111, 99999)");
  satellite.Choose(std::nullopt);
  EXPECT_EQ(satellite.InUse(), nullptr);
  EXPECT_NE(satellite.NotUsed().find("set NORAD to choose one"), std::string::npos);
  satellite.Choose(11111);
  ASSERT_NE(satellite.InUse(), nullptr);
  EXPECT_EQ(satellite.InUse()->elements.catalogueNumber, 11111);
}

TEST(SatelliteElementsTest, ADeepSpaceSetIsNotUsed) {
  SatelliteElements satellite;
  satellite.Keep({Numbered(99999, "2026-03-10 00:00:00", 2.0)}, std::nullopt);
  EXPECT_EQ(satellite.InUse(), nullptr);
  EXPECT_NE(satellite.NotUsed().find("deep-space"), std::string::npos) << satellite.NotUsed();
  const auto usable = UsableElements({Numbered(99999, "2026-03-10 00:00:00", 2.0)}, 99999);
  EXPECT_TRUE(std::holds_alternative<std::string>(usable));
}

}  // namespace
}  // namespace morvik::testing
