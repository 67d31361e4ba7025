// SGP4, the propagator of near-Earth element sets (periods under 225 minutes), as Spacetrack
// Report No. 3 gives it with the corrections of Vallado, Crawford, Hujsak and Kelso (2006,
// "Revisiting Spacetrack Report #3"), on the WGS-72 constants the element sets are fitted with.
// Positions and velocities are in TEME, the frame of the element sets: the true equator of the
// time and the mean equinox.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "orbit/tle.h"
#include "orbit/vector3.h"

namespace morvik {

// Element sets with periods from this on are deep-space orbits, which need SDP4.
inline constexpr double kDeepSpacePeriodMinutes = 225;

struct TemeState {
  Vector3 position;  // km
  Vector3 velocity;  // km/s
};

// Why the elements give no position at a time.
enum class PropagationError {
  kEccentricity,     // the mean eccentricity left 0 to 1 under the drag terms
  kSemiLatusRectum,  // the orbit's semi-latus rectum became negative
  kDecayed,          // the position lies below the Earth's surface
  kNotATime,         // the time is no finite number
};

std::string_view PropagationErrorText(PropagationError error);

using Propagated = std::variant<TemeState, PropagationError>;

// Where the elements gave out during a search over time (the satellite decayed, say).
struct PropagationStop {
  double time = 0;  // UTC seconds since 1970
  PropagationError error = PropagationError::kDecayed;
};

class Sgp4 {
 public:
  // The propagator of an element set, or why there is none: a deep-space orbit, or elements that
  // give no position at their own epoch.
  static std::variant<Sgp4, std::string> Make(const TwoLineElements& elements);

  Propagated AtMinutes(double minutesSinceEpoch) const;
  // At a time in UTC seconds since 1970.
  Propagated At(double time) const { return AtMinutes((time - epoch_) / 60); }

  double Epoch() const { return epoch_; }  // UTC seconds since 1970
  double PeriodMinutes() const;            // of the mean motion SGP4 recovers from the elements

 private:
  Sgp4() = default;

  double epoch_ = 0;
  // The mean elements at the epoch (radians, radians per minute).
  double inclination_ = 0, rightAscension_ = 0, eccentricity_ = 0, argumentOfPerigee_ = 0;
  double meanAnomaly_ = 0, meanMotion_ = 0, bstar_ = 0;
  double semiMajorAxis_ = 0;  // earth radii, of the mean motion
  double sinInclination_ = 0, cosInclination_ = 0;
  // The coefficients SGP4 works out once from them, named as Spacetrack Report No. 3 names them.
  bool simplified_ = false;  // perigee under 220 km: the drag terms only to low order
  double aycof_ = 0, con41_ = 0, cc1_ = 0, cc4_ = 0, cc5_ = 0, d2_ = 0, d3_ = 0, d4_ = 0;
  double delmo_ = 0, eta_ = 0, argpdot_ = 0, omgcof_ = 0, sinmao_ = 0, t2cof_ = 0, t3cof_ = 0;
  double t4cof_ = 0, t5cof_ = 0, x1mth2_ = 0, x7thm1_ = 0, mdot_ = 0, nodedot_ = 0, xlcof_ = 0;
  double xmcof_ = 0, nodecf_ = 0;
};

}  // namespace morvik
