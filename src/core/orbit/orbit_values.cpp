#include "orbit/orbit_values.h"

#include "orbit/frames.h"
#include "orbit/illumination.h"
#include "orbit/sun.h"

namespace morvik {

OrbitAtStation::OrbitAtStation(const Sgp4& sgp4, std::optional<GroundStation> station)
    : sgp4_(sgp4) {
  if (station) station_.emplace(*station);
}

std::variant<OrbitValues, PropagationError> OrbitAtStation::At(double time) const {
  const Propagated propagated = sgp4_.At(time);
  if (const auto* error = std::get_if<PropagationError>(&propagated)) return *error;
  const TemeState& teme = std::get<TemeState>(propagated);
  const EarthFixedState fixed = EarthFixedOf(teme, GreenwichSiderealAngle(time));
  const Geodetic place = GeodeticOf(fixed.position);
  OrbitValues values;
  values.latitude = place.latitude;
  values.longitude = place.longitude;
  values.height = place.height;
  if (station_) values.look = station_->Look(fixed);
  values.illumination = IlluminatedPercent(teme.position, SunAt(time).position);
  return values;
}

}  // namespace morvik
