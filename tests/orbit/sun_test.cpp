// The Sun's place against the almanacs: Meeus's worked example, and the equinox and solstice of
// 2026 (where the Sun stands on the equator and at the obliquity).
#include "orbit/sun.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

double RightAscension(const SunPlace& sun) {
  const double degrees = std::atan2(sun.position.y, sun.position.x) * 180 / kPi;
  return degrees < 0 ? degrees + 360 : degrees;
}

double Declination(const SunPlace& sun) {
  return std::asin(sun.position.z / Length(sun.position)) * 180 / kPi;
}

// The formulas' own precision.
constexpr double kDegrees = 0.01;

TEST(SunTest, MatchesTheWorkedExampleOfMeeus) {
  // Astronomical Algorithms, example 25.a: 1992 October 13.0 TD (0h 59s earlier in UT):
  // right ascension 198.38083, declination -7.78507 degrees, 0.99766 AU.
  const SunPlace sun = SunAt(Utc("1992-10-12 23:59:01"));
  EXPECT_NEAR(RightAscension(sun), 198.38083, kDegrees);
  EXPECT_NEAR(Declination(sun), -7.78507, kDegrees);
  EXPECT_NEAR(sun.distance / kAstronomicalUnit, 0.99766, 1e-4);
  EXPECT_NEAR(Length(sun.position), sun.distance, 1e-3);
}

TEST(SunTest, StandsOnTheEquatorAtTheEquinoxAndAtTheObliquityAtTheSolstices) {
  // 2026: the March equinox at 14:46 UTC on 20 March, the June solstice at 08:24 on 21 June,
  // the September equinox at 00:05 on 23 September and the December solstice at 20:50 on 21
  // December.
  struct Moment {
    const char* utc;
    double longitude;
    double declination;
  };
  const double obliquity = 23.4362;
  for (const Moment& moment :
       {Moment{"2026-03-20 14:46:00", 0, 0}, Moment{"2026-06-21 08:24:00", 90, obliquity},
        Moment{"2026-09-23 00:05:00", 180, 0}, Moment{"2026-12-21 20:50:00", 270, -obliquity}}) {
    const SunPlace sun = SunAt(Utc(moment.utc));
    EXPECT_NEAR(std::remainder(sun.eclipticLongitude - moment.longitude, 360), 0, kDegrees)
        << moment.utc;
    EXPECT_NEAR(Declination(sun), moment.declination, kDegrees) << moment.utc;
    EXPECT_NEAR(sun.obliquity, obliquity, kDegrees) << moment.utc;
  }
}

TEST(SunTest, IsNearestInJanuaryAndFarthestInJuly) {
  // Perihelion on 3 January 2026 at 0.98330 AU, aphelion on 6 July at 1.01664 AU.
  EXPECT_NEAR(SunAt(Utc("2026-01-03 17:00:00")).distance / kAstronomicalUnit, 0.98330, 2e-4);
  EXPECT_NEAR(SunAt(Utc("2026-07-06 17:00:00")).distance / kAstronomicalUnit, 1.01664, 2e-4);
}

}  // namespace
}  // namespace morvik::testing
