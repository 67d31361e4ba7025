// Sidereal time against the almanacs' worked examples, the turn from TEME to the Earth, and
// geodetic positions on WGS-84.
#include "orbit/frames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Degrees(double radians) {
  return radians * 180 / kPi;
}

TEST(GreenwichSiderealAngleTest, MatchesTheWorkedExamplesOfMeeusAndVallado) {
  struct Example {
    const char* utc;
    double degrees;
  };
  for (const Example& example : {
           // Meeus, Astronomical Algorithms, example 12.a: 13h 10m 46.3668s.
           Example{"1987-04-10 00:00:00", (13 + 10 / 60.0 + 46.3668 / 3600) * 15},
           // Example 12.b: 8h 34m 57.0896s.
           Example{"1987-04-10 19:21:00", (8 + 34 / 60.0 + 57.0896 / 3600) * 15},
           // Vallado, Fundamentals of Astrodynamics and Applications, example 3-5.
           Example{"1992-08-20 12:14:00", 152.578787886},
       }) {
    EXPECT_NEAR(Degrees(GreenwichSiderealAngle(Utc(example.utc))), example.degrees, 1e-6)
        << example.utc;
  }
}

TEST(GreenwichSiderealAngleTest, TurnsOnceASiderealDay) {
  const double start = Utc("2026-03-14 10:21:00");
  const double siderealDay = 86164.0905;
  const double turned = GreenwichSiderealAngle(start + siderealDay) - GreenwichSiderealAngle(start);
  EXPECT_NEAR(std::remainder(turned, 2 * kPi), 0, 1e-6);
  for (const double time : {-1e9, 0.0, 1.7e9, 4e9}) {
    const double angle = GreenwichSiderealAngle(time);
    EXPECT_GE(angle, 0);
    EXPECT_LT(angle, 2 * kPi);
  }
}

TEST(EarthFixedOfTest, TurnsTemeBySiderealTimeAndTakesTheEarthsTurningAway) {
  // Greenwich at 90 degrees of sidereal time: TEME's x axis points to 90 degrees west.
  const TemeState onXAxis{{7000, 0, 100}, {0, 0, 0}};
  const EarthFixedState fixed = EarthFixedOf(onXAxis, kPi / 2);
  EXPECT_NEAR(fixed.position.x, 0, 1e-9);
  EXPECT_NEAR(fixed.position.y, -7000, 1e-9);
  EXPECT_EQ(fixed.position.z, 100);
  // A point at rest in TEME moves west over the turning Earth.
  EXPECT_NEAR(fixed.velocity.x, -kEarthRotation * 7000, 1e-12);
  EXPECT_NEAR(fixed.velocity.y, 0, 1e-12);
  // A point that turns with the Earth is at rest on it.
  const TemeState turning{{7000, 0, 0}, {0, kEarthRotation * 7000, 0}};
  const EarthFixedState still = EarthFixedOf(turning, 1.234);
  EXPECT_NEAR(Length(still.velocity), 0, 1e-12);
}

TEST(GeodeticTest, TheEquatorAndThePolesLieWhereTheEllipsoidSays) {
  const Geodetic equator = GeodeticOf({6378.137, 0, 0});
  EXPECT_NEAR(equator.latitude, 0, 1e-12);
  EXPECT_NEAR(equator.longitude, 0, 1e-12);
  EXPECT_NEAR(equator.height, 0, 1e-9);
  // The polar radius of WGS-84 is 6356.752314 km.
  const Geodetic north = GeodeticOf({0, 0, 6356.752314 + 500});
  EXPECT_NEAR(north.latitude, 90, 1e-12);
  EXPECT_NEAR(north.height, 500, 1e-6);
  const Geodetic south = GeodeticOf({0, 0, -6356.752314});
  EXPECT_NEAR(south.latitude, -90, 1e-12);
  EXPECT_NEAR(south.height, 0, 1e-6);
  EXPECT_NEAR(GeodeticOf({0, -7000, 0}).longitude, -90, 1e-12);
}

TEST(GeodeticTest, ComesBackFromEveryLatitudeAndHeightToTheMillimetre) {
  for (double latitude = -90; latitude <= 90; latitude += 2.5) {
    for (const double longitude : {-179.9, -8.95564, 0.0, 97.3, 180.0}) {
      for (const double height : {-0.4, 0.0, 0.312, 200.0, 500.0, 2000.0, 36000.0}) {
        const Geodetic place{latitude, longitude, height};
        const Geodetic back = GeodeticOf(EarthFixedOf(place));
        EXPECT_NEAR(back.latitude, latitude, 1e-8) << latitude << " " << height;
        EXPECT_NEAR(back.height, height, 1e-6) << latitude << " " << height;
        if (std::fabs(latitude) < 90) {
          EXPECT_NEAR(std::remainder(back.longitude - longitude, 360), 0, 1e-9);
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvik::testing
