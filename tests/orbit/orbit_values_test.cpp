// The values a record gets of the orbit, with and without a station, and where the elements
// give out.
#include "orbit/orbit_values.h"

#include <gtest/gtest.h>

#include "orbit/frames.h"
#include "orbit/sun.h"
#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

TEST(OrbitValuesTest, GiveThePlaceUnderTheSatelliteAndTheLookFromTheStation) {
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-14 00:00:00", OrbitShape{}));
  const double time = Utc("2026-03-14 00:20:00");
  // A station right below the satellite sees it at the zenith, its height away.
  const auto alone = OrbitAtStation(sgp4, std::nullopt).At(time);
  ASSERT_TRUE(std::holds_alternative<OrbitValues>(alone));
  const OrbitValues& place = std::get<OrbitValues>(alone);
  EXPECT_FALSE(place.look);
  EXPECT_GE(place.longitude, -180);
  EXPECT_LE(place.longitude, 180);
  const auto below =
      OrbitAtStation(sgp4, GroundStation{place.latitude, place.longitude, 0}).At(time);
  ASSERT_TRUE(std::holds_alternative<OrbitValues>(below));
  const OrbitValues& seen = std::get<OrbitValues>(below);
  ASSERT_TRUE(seen.look);
  EXPECT_NEAR(seen.look->elevation, 90, 1e-6);
  EXPECT_NEAR(seen.look->range, place.height, 1e-6);
  EXPECT_NEAR(place.height, 500, 25);
}

TEST(OrbitValuesTest, TheSatelliteOnTheFarSideOfTheEarthFromTheSunIsInTheUmbra) {
  // Where the Sun's direction and the satellite's are opposite, the illumination is 0; where
  // they agree, 100.
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-14 00:00:00", OrbitShape{97.4, 353}));
  const OrbitAtStation orbit(sgp4, std::nullopt);
  int dark = 0;
  int lit = 0;
  for (double time = Utc("2026-03-14 00:00:00"); time < Utc("2026-03-14 01:35:00"); time += 10) {
    const Vector3 satellite = StateAt(sgp4, time).position;
    const Vector3 sun = SunAt(time).position;
    const double cosine = Dot(satellite, sun) / (Length(satellite) * Length(sun));
    const double illumination = std::get<OrbitValues>(orbit.At(time)).illumination;
    if (cosine < -0.99) {
      EXPECT_EQ(illumination, 0) << time;
      ++dark;
    }
    if (cosine > 0) {
      EXPECT_EQ(illumination, 100) << time;
      ++lit;
    }
  }
  EXPECT_GT(dark, 10);
  EXPECT_GT(lit, 200);
}

TEST(OrbitValuesTest, SayWhereTheElementsGiveNoPosition) {
  const auto parsed = ParseTle(
      "1 28872U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n"
      "2 28872  96.4736 157.9986 0303955 244.0492 110.6523 16.46015938 10708\n");
  const Sgp4 sgp4 = PropagatorOf(std::get<std::vector<TwoLineElements>>(parsed).at(0));
  const OrbitAtStation orbit(sgp4, GroundStation{49.73145, -8.95564, 0});
  EXPECT_TRUE(std::holds_alternative<OrbitValues>(orbit.At(sgp4.Epoch() + 50 * 60)));
  const auto decayed = orbit.At(sgp4.Epoch() + 55 * 60);
  ASSERT_TRUE(std::holds_alternative<PropagationError>(decayed));
  EXPECT_EQ(std::get<PropagationError>(decayed), PropagationError::kDecayed);
  EXPECT_EQ(PropagationErrorText(PropagationError::kDecayed),
            "the satellite has decayed (its position lies below the Earth's surface)");
}

}  // namespace
}  // namespace morvik::testing
