#include "orbit/illumination.h"

#include <algorithm>
#include <cmath>

#include "orbit/sun.h"

namespace morvik {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378.137;  // km, WGS-84's equatorial radius

double Asin(double ratio) {
  return std::asin(std::clamp(ratio, -1.0, 1.0));
}

// The area two circles of radii a and b with centres d apart have in common.
double LensArea(double a, double b, double d) {
  const double alongA = std::clamp((d * d + a * a - b * b) / (2 * d * a), -1.0, 1.0);
  const double alongB = std::clamp((d * d + b * b - a * a) / (2 * d * b), -1.0, 1.0);
  const double kite = (-d + a + b) * (d + a - b) * (d - a + b) * (d + a + b);
  return a * a * std::acos(alongA) + b * b * std::acos(alongB) -
         0.5 * std::sqrt(std::max(kite, 0.0));
}

}  // namespace

DiscsSeen DiscsSeenFrom(const Vector3& satellite, const Vector3& sun) {
  const Vector3 toSun = sun - satellite;
  const double sunDistance = Length(toSun);
  const double earthDistance = Length(satellite);
  DiscsSeen discs;
  discs.sunRadius = Asin(kSunRadius / sunDistance);
  discs.earthRadius = Asin(kEarthRadius / earthDistance);
  const double cosine = -Dot(satellite, toSun) / (earthDistance * sunDistance);
  discs.separation = std::acos(std::clamp(cosine, -1.0, 1.0));
  return discs;
}

double IlluminatedPercent(const Vector3& satellite, const Vector3& sun) {
  // Most of the time the satellite is in full sunlight or in the umbra; that much the cosines
  // of the angles tell without the angles themselves.
  const Vector3 toSun = sun - satellite;
  const double sunDistance = Length(toSun);
  const double earthDistance = Length(satellite);
  const double sinSun = kSunRadius / sunDistance;
  const double sinEarth = kEarthRadius / earthDistance;
  if (sinSun < 1 && sinEarth < 1) {
    const double cosSun = std::sqrt(1 - sinSun * sinSun);
    const double cosEarth = std::sqrt(1 - sinEarth * sinEarth);
    const double cosSeparation = -Dot(satellite, toSun) / (earthDistance * sunDistance);
    if (cosSeparation < cosEarth * cosSun - sinEarth * sinSun) return 100;
    if (sinEarth > sinSun && cosSeparation > cosEarth * cosSun + sinEarth * sinSun) return 0;
  }
  return IlluminatedPercent(DiscsSeenFrom(satellite, sun));
}

double IlluminatedPercent(const DiscsSeen& discs) {
  const double sun = discs.sunRadius;
  const double earth = discs.earthRadius;
  const double d = discs.separation;
  if (d >= sun + earth) return 100;
  if (d <= earth - sun) return 0;
  // The Earth small enough to lie within the Sun's disc (only far beyond near-Earth orbits).
  if (d <= sun - earth) return 100 * (1 - (earth * earth) / (sun * sun));
  // The discs are small circles on the sky, taken as flat: for the Sun's quarter degree this errs
  // by under 0.1 % of its disc.
  const double covered = LensArea(sun, earth, d) / (kPi * sun * sun);
  return std::clamp(100 * (1 - covered), 0.0, 100.0);
}

}  // namespace morvik
