#include "orbit/sun.h"

#include <cmath>

namespace morvik {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kJ2000 = 946728000;  // 2000-01-01 12:00:00

}  // namespace

SunPlace SunAt(double time) {
  const double n = (time - kJ2000) / 86400;  // days from J2000.0
  // The mean longitude and mean anomaly, then the ecliptic longitude and distance.
  const double meanLongitude = 280.460 + 0.9856474 * n;
  const double meanAnomaly = (357.528 + 0.9856003 * n) * kRadiansPerDegree;
  const double sinG = std::sin(meanAnomaly);
  const double cosG = std::cos(meanAnomaly);
  const double sin2G = 2 * sinG * cosG;
  const double cos2G = 1 - 2 * sinG * sinG;
  const double longitude = meanLongitude + 1.915 * sinG + 0.020 * sin2G;
  SunPlace sun;
  sun.eclipticLongitude = std::fmod(longitude, 360);
  if (sun.eclipticLongitude < 0) sun.eclipticLongitude += 360;
  sun.obliquity = 23.439 - 0.0000004 * n;
  sun.distance = kAstronomicalUnit * (1.00014 - 0.01671 * cosG - 0.00014 * cos2G);
  const double lambda = sun.eclipticLongitude * kRadiansPerDegree;
  const double epsilon = sun.obliquity * kRadiansPerDegree;
  const double sinLambda = std::sin(lambda);
  sun.position = {sun.distance * std::cos(lambda), sun.distance * std::cos(epsilon) * sinLambda,
                  sun.distance * std::sin(epsilon) * sinLambda};
  return sun;
}

}  // namespace morvik
