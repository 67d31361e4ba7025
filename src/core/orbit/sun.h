// Where the Sun is: the low-precision solar coordinates of the Astronomical Almanac (about 0.01
// degree from 1950 to 2050), as a position on the mean equator and equinox of the date, which is
// TEME's frame to well within that precision.
#pragma once

#include "orbit/vector3.h"

namespace morvik {

inline constexpr double kAstronomicalUnit = 149597870.7;  // km
inline constexpr double kSunRadius = 695700;              // km, the IAU's nominal radius

struct SunPlace {
  double eclipticLongitude = 0;  // degrees, 0 to 360
  double obliquity = 0;          // of the ecliptic, degrees
  double distance = 0;           // km
  Vector3 position;              // km from the Earth's centre, equatorial
};

// At a time in UTC seconds since 1970.
SunPlace SunAt(double time);

}  // namespace morvik
