// Eclipse entry and exit, against the geometry of the Earth's shadow: the cone of the penumbra
// the satellite enters and leaves, and the time a circular orbit spends in the shadow.
#include "orbit/eclipses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit/illumination.h"
#include "orbit/sun.h"
#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378.137;

// A 500 km orbit in March whose plane holds the Sun (local time of the node noon): eclipsed
// every revolution.
TwoLineElements NoonMidnightOrbit() {
  OrbitShape shape;
  shape.rightAscension = 353;  // the Sun's right ascension in mid-March
  return ElementsOf("2026-03-14 00:00:00", shape);
}

double Illumination(const Sgp4& sgp4, double time) {
  return IlluminatedPercent(StateAt(sgp4, time).position, SunAt(time).position);
}

TEST(EclipsesTest, BeginAndEndWhereTheSunsDiscFirstAndLastTouchesTheEarths) {
  const Sgp4 sgp4 = PropagatorOf(NoonMidnightOrbit());
  const double from = Utc("2026-03-14 00:00:00");
  const EclipseList list = FindEclipses(sgp4, from, from + 86400);
  EXPECT_FALSE(list.stopped);
  // One eclipse a revolution of 94.6 minutes.
  ASSERT_GE(list.eclipses.size(), 15u);
  ASSERT_LE(list.eclipses.size(), 16u);
  for (std::size_t i = 0; i < list.eclipses.size(); ++i) {
    const Eclipse& eclipse = list.eclipses[i];
    EXPECT_EQ(Illumination(sgp4, eclipse.entry - 0.01), 100);
    EXPECT_LT(Illumination(sgp4, eclipse.entry + 0.01), 100);
    EXPECT_LT(Illumination(sgp4, eclipse.exit - 0.01), 100);
    EXPECT_EQ(Illumination(sgp4, eclipse.exit + 0.01), 100);
    EXPECT_EQ(Illumination(sgp4, (eclipse.entry + eclipse.exit) / 2), 0);
    if (i > 0) {
      EXPECT_NEAR(eclipse.entry - list.eclipses[i - 1].entry, sgp4.PeriodMinutes() * 60, 30);
    }
  }
}

TEST(EclipsesTest, EntryAndExitLieOnTheConeOfThePenumbra) {
  // The outer cone of the penumbra is tangent to the Sun and the Earth on opposite sides: its
  // half-angle a has sin a = (R_sun + R_earth) / D, and at x behind the Earth's centre its
  // radius is R_earth / cos a + x tan a.
  const Sgp4 sgp4 = PropagatorOf(NoonMidnightOrbit());
  const double from = Utc("2026-03-14 00:00:00");
  const EclipseList list = FindEclipses(sgp4, from, from + 86400);
  ASSERT_FALSE(list.eclipses.empty());
  for (const Eclipse& eclipse : list.eclipses) {
    for (const double time : {eclipse.entry, eclipse.exit}) {
      const SunPlace sun = SunAt(time);
      const Vector3 towardSun = (1 / sun.distance) * sun.position;
      const Vector3 satellite = StateAt(sgp4, time).position;
      const double behind = -Dot(satellite, towardSun);
      const double fromAxis = Length(satellite + behind * towardSun);
      const double halfAngle = std::asin((kSunRadius + kEarthRadius) / sun.distance);
      ASSERT_GT(behind, 0);
      EXPECT_NEAR(fromAxis, kEarthRadius / std::cos(halfAngle) + behind * std::tan(halfAngle),
                  0.01);
    }
  }
}

TEST(EclipsesTest, LastAsLongAsACircularOrbitSpendsInTheShadowAndTheTwoPenumbrae) {
  // In a cylinder of the Earth's radius, a circular orbit of radius r whose plane lies at beta
  // to the Sun's direction is in shadow over 2 acos(sqrt(1 - (R/r)^2) / cos beta) of its turn.
  // The penumbra at either end adds a few seconds.
  const Sgp4 sgp4 = PropagatorOf(NoonMidnightOrbit());
  const double from = Utc("2026-03-14 00:00:00");
  for (const Eclipse& eclipse : FindEclipses(sgp4, from, from + 86400).eclipses) {
    const double middle = (eclipse.entry + eclipse.exit) / 2;
    const TemeState state = StateAt(sgp4, middle);
    const Vector3 normal = Cross(state.position, state.velocity);
    const double r = Length(state.position);
    const Vector3 sun = SunAt(middle).position;
    const double beta = std::asin(Dot(normal, sun) / (Length(normal) * Length(sun)));
    const double rate = Length(normal) / (r * r);  // radians per second
    const double shadow =
        2 * std::acos(std::sqrt(1 - (kEarthRadius / r) * (kEarthRadius / r)) / std::cos(beta)) /
        rate;
    const double lasted = eclipse.exit - eclipse.entry;
    EXPECT_GT(lasted, shadow);
    EXPECT_LT(lasted, shadow + 20);
    EXPECT_GT(shadow, 35 * 60);  // nearly the Earth's full shadow
  }
}

TEST(EclipsesTest, AnOrbitAlongTheTerminatorIsNeverEclipsed) {
  // The node at six in the evening: in March the orbit's plane lies some 80 degrees from the
  // Sun's direction, beyond the 68 degrees at which a 500 km orbit begins to touch the shadow.
  OrbitShape shape;
  shape.rightAscension = 353 + 90;
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-14 00:00:00", shape));
  const double from = Utc("2026-03-14 00:00:00");
  const TemeState state = StateAt(sgp4, from);
  const Vector3 normal = Cross(state.position, state.velocity);
  const Vector3 sun = SunAt(from).position;
  ASSERT_GT(std::asin(Dot(normal, sun) / (Length(normal) * Length(sun))) * 180 / kPi, 75);
  EXPECT_TRUE(FindEclipses(sgp4, from, from + 86400).eclipses.empty());
}

TEST(EclipsesTest, AnEclipseUnderWayAtTheStartKeepsItsEntry) {
  const Sgp4 sgp4 = PropagatorOf(NoonMidnightOrbit());
  const double from = Utc("2026-03-14 00:00:00");
  const Eclipse first = FindEclipses(sgp4, from, from + 86400).eclipses.at(1);
  const double middle = (first.entry + first.exit) / 2;
  const EclipseList list = FindEclipses(sgp4, middle, middle + 600);
  ASSERT_EQ(list.eclipses.size(), 1u);
  EXPECT_NEAR(list.eclipses[0].entry, first.entry, 0.002);
  EXPECT_NEAR(list.eclipses[0].exit, first.exit, 0.002);
}

TEST(EclipsesTest, StopWhereTheElementsGiveOut) {
  // MINOTAUR R/B of the verification set, which decays 50 minutes after its epoch.
  const auto parsed = ParseTle(
      "1 28872U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n"
      "2 28872  96.4736 157.9986 0303955 244.0492 110.6523 16.46015938 10708\n");
  const Sgp4 sgp4 = PropagatorOf(std::get<std::vector<TwoLineElements>>(parsed).at(0));
  const EclipseList list = FindEclipses(sgp4, sgp4.Epoch(), sgp4.Epoch() + 86400);
  ASSERT_TRUE(list.stopped);
  EXPECT_EQ(list.stopped->error, PropagationError::kDecayed);
  EXPECT_GT(list.stopped->time, sgp4.Epoch() + 50 * 60);
  EXPECT_LT(list.stopped->time, sgp4.Epoch() + 55 * 60);
}

}  // namespace
}  // namespace morvik::testing
