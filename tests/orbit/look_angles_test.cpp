// Azimuth, elevation, range and range rate, against what a hand computation gives for
// satellites placed where the geometry is simple, and against the change of the range itself.
#include "orbit/look_angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit/frames.h"
#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEquatorialRadius = 6378.137;

EarthFixedState At(const Vector3& position, const Vector3& velocity = {}) {
  return {position, velocity};
}

TEST(LookAnglesTest, ASatelliteStraightAboveTheStationIsAtTheZenith) {
  // Above the sample station (312 m up), 500 km along its vertical.
  const StationHorizon station(GroundStation{49.73145, -8.95564, 312});
  const Vector3 above = EarthFixedOf(Geodetic{49.73145, -8.95564, 0.312 + 500});
  const LookAngles look = station.Look(At(above));
  EXPECT_NEAR(look.elevation, 90, 1e-6);
  EXPECT_NEAR(look.range, 500, 1e-9);
}

TEST(LookAnglesTest, FromTheEquatorTheElevationIsThatOfACircleOfTheEarthsRadius) {
  // A station on the equator at longitude 0 and a satellite in the equator's plane at an angle
  // psi east or west of it, r from the Earth's centre. The station's vertical is the x axis, so
  // by plane geometry: elevation = atan2(cos psi - a / r, sin psi), range by the law of cosines.
  const StationHorizon station(GroundStation{0, 0, 0});
  const double r = 6878.137;
  for (const double psi : {0.0, 5.0, 10.0, 20.0, 30.0}) {
    const double angle = psi * kPi / 180;
    const double elevation =
        std::atan2(std::cos(angle) - kEquatorialRadius / r, std::sin(angle)) * 180 / kPi;
    const double range = std::sqrt(r * r + kEquatorialRadius * kEquatorialRadius -
                                   2 * r * kEquatorialRadius * std::cos(angle));
    const double along = r * std::cos(angle);
    const double aside = r * std::sin(angle);
    const LookAngles east = station.Look(At({along, aside, 0}));
    const LookAngles west = station.Look(At({along, -aside, 0}));
    const LookAngles north = station.Look(At({along, 0, aside}));
    const LookAngles south = station.Look(At({along, 0, -aside}));
    for (const LookAngles& look : {east, west, north, south}) {
      EXPECT_NEAR(look.elevation, elevation, 1e-9) << psi;
      EXPECT_NEAR(look.range, range, 1e-9) << psi;
    }
    if (psi == 0) continue;  // the zenith has no azimuth
    EXPECT_NEAR(east.azimuth, 90, 1e-9) << psi;
    EXPECT_NEAR(west.azimuth, 270, 1e-9) << psi;
    EXPECT_NEAR(north.azimuth, 0, 1e-9) << psi;
    EXPECT_NEAR(south.azimuth, 180, 1e-9) << psi;
  }
  // On the far side of the Earth it lies below the horizon.
  EXPECT_NEAR(station.Look(At({-r, 0, 0})).elevation, -90, 1e-9);
}

TEST(LookAnglesTest, TheRangeRateIsTheSpeedAlongTheLineOfSight) {
  const StationHorizon station(GroundStation{0, 0, 0});
  const Vector3 overhead{6878.137, 0, 0};
  EXPECT_NEAR(station.Look(At(overhead, {2, 0, 0})).rangeRate, 2, 1e-12);
  EXPECT_NEAR(station.Look(At(overhead, {-3, 0, 0})).rangeRate, -3, 1e-12);
  EXPECT_NEAR(station.Look(At(overhead, {0, 7.6, 0})).rangeRate, 0, 1e-12);
}

TEST(LookAnglesTest, TheRangeRateOfAnOrbitIsTheChangeOfItsRange) {
  // The range rate from the velocity (turned into the rotating frame) against the range a
  // tenth of a second before and after: independent of the velocity's transformation. SGP4's
  // velocity is the derivative of its position to about a centimetre per second; leaving out
  // the Earth's turning would be off by up to half a kilometre per second.
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-11 00:00:00", OrbitShape{}));
  const StationHorizon station(GroundStation{49.73145, -8.95564, 0});
  const auto look = [&](double time) {
    return station.Look(EarthFixedOf(StateAt(sgp4, time), GreenwichSiderealAngle(time)));
  };
  for (double time = Utc("2026-03-14 00:00:00"); time < Utc("2026-03-14 03:00:00"); time += 600) {
    const double change = (look(time + 0.1).range - look(time - 0.1).range) / 0.2;
    EXPECT_NEAR(look(time).rangeRate, change, 1e-4) << time;
  }
}

TEST(GroundStationOfTest, TakesTheStationsPositionWithAnAltitudeOfZeroWhenUnset) {
  Station station;
  EXPECT_FALSE(GroundStationOf(station));
  station.latitude = 49.73145;
  EXPECT_FALSE(GroundStationOf(station));
  station.longitude = -8.95564;
  ASSERT_TRUE(GroundStationOf(station));
  EXPECT_EQ(GroundStationOf(station)->latitude, 49.73145);
  EXPECT_EQ(GroundStationOf(station)->longitude, -8.95564);
  EXPECT_EQ(GroundStationOf(station)->altitude, 0);
  station.altitude = 312;
  EXPECT_EQ(GroundStationOf(station)->altitude, 312);
}

}  // namespace
}  // namespace morvik::testing
