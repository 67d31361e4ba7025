#include "orbit/frames.h"

#include <cmath>

namespace morvik {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;

// WGS-84: the equatorial radius (km) and flattening, and what follows from them.
constexpr double kEquatorialRadius = 6378.137;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kPolarRadius = kEquatorialRadius * (1 - kFlattening);
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);
constexpr double kSecondEccentricitySquared =
    kEccentricitySquared / ((1 - kFlattening) * (1 - kFlattening));

// 2000-01-01 12:00:00, the epoch J2000.0 of the sidereal time's polynomial.
constexpr double kJ2000 = 946728000;
constexpr double kSecondsPerDay = 86400;
constexpr double kSecondsPerCentury = kSecondsPerDay * 36525;

}  // namespace

double GreenwichSiderealAngle(double time) {
  const double elapsed = time - kJ2000;
  const double centuries = elapsed / kSecondsPerCentury;
  // In seconds of sidereal time; the century term's 876600 hours are the elapsed seconds
  // themselves, added apart so that the day's fraction keeps its digits.
  const double seconds = 67310.54841 + elapsed +
                         centuries * (8640184.812866 + centuries * (0.093104 - centuries * 6.2e-6));
  double angle = std::fmod(seconds, kSecondsPerDay) * (2 * kPi / kSecondsPerDay);
  if (angle < 0) angle += 2 * kPi;
  return angle;
}

EarthFixedState EarthFixedOf(const TemeState& teme, double siderealAngle) {
  const double c = std::cos(siderealAngle);
  const double s = std::sin(siderealAngle);
  const Vector3& r = teme.position;
  const Vector3& v = teme.velocity;
  EarthFixedState fixed;
  fixed.position = {c * r.x + s * r.y, -s * r.x + c * r.y, r.z};
  // Less the velocity of the rotating frame at the satellite's place.
  fixed.velocity = {c * v.x + s * v.y + kEarthRotation * fixed.position.y,
                    -s * v.x + c * v.y - kEarthRotation * fixed.position.x, v.z};
  return fixed;
}

Geodetic GeodeticOf(const Vector3& earthFixed) {
  const double z = earthFixed.z;
  const double p = std::sqrt(earthFixed.x * earthFixed.x + earthFixed.y * earthFixed.y);
  // Bowring's formula from the reduced latitude (its cosine and sine up to a common factor),
  // iterated twice: enough for millimetres from the ground to far beyond low orbits. Kept as
  // directions, never as tangents, so that the poles need no case of their own.
  double reducedCos = p * kPolarRadius;
  double reducedSin = z * kEquatorialRadius;
  double latCos = 0;
  double latSin = 0;
  for (int iteration = 0; iteration < 2; ++iteration) {
    const double norm = std::sqrt(reducedCos * reducedCos + reducedSin * reducedSin);
    const double cb = reducedCos / norm;
    const double sb = reducedSin / norm;
    latSin = z + kSecondEccentricitySquared * kPolarRadius * sb * sb * sb;
    latCos = p - kEccentricitySquared * kEquatorialRadius * cb * cb * cb;
    reducedCos = latCos;
    reducedSin = (1 - kFlattening) * latSin;
  }
  const double norm = std::sqrt(latCos * latCos + latSin * latSin);
  const double sinLat = latSin / norm;
  const double cosLat = latCos / norm;
  Geodetic place;
  place.latitude = std::atan2(latSin, latCos) / kRadiansPerDegree;
  place.longitude = std::atan2(earthFixed.y, earthFixed.x) / kRadiansPerDegree;
  place.height = p * cosLat + z * sinLat -
                 kEquatorialRadius * std::sqrt(1 - kEccentricitySquared * sinLat * sinLat);
  return place;
}

Vector3 EarthFixedOf(const Geodetic& place) {
  const double lat = place.latitude * kRadiansPerDegree;
  const double lon = place.longitude * kRadiansPerDegree;
  const double sinLat = std::sin(lat);
  const double cosLat = std::cos(lat);
  const double n = kEquatorialRadius / std::sqrt(1 - kEccentricitySquared * sinLat * sinLat);
  return {(n + place.height) * cosLat * std::cos(lon), (n + place.height) * cosLat * std::sin(lon),
          (n * (1 - kEccentricitySquared) + place.height) * sinLat};
}

}  // namespace morvik
