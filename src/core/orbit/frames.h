// From TEME, the frame of the element sets, to the Earth: Greenwich sidereal time, the
// Earth-fixed frame (polar motion left out, as the element sets' own users do), and geodetic
// latitude, longitude and height on the WGS-84 ellipsoid.
#pragma once

#include "orbit/sgp4.h"
#include "orbit/vector3.h"

namespace morvik {

struct EarthFixedState {
  Vector3 position;  // km
  Vector3 velocity;  // km/s, relative to the rotating Earth
};

struct Geodetic {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive, -180 to 180
  double height = 0;     // km above the ellipsoid
};

// The Earth's rotation rate, radians per second.
inline constexpr double kEarthRotation = 7.292115146706979e-5;

// Greenwich mean sidereal time (IAU 1982) at a time in UTC seconds since 1970, taken for UT1;
// radians, 0 to 2 pi.
double GreenwichSiderealAngle(double time);

EarthFixedState EarthFixedOf(const TemeState& teme, double siderealAngle);

Geodetic GeodeticOf(const Vector3& earthFixed);
Vector3 EarthFixedOf(const Geodetic& place);

}  // namespace morvik
