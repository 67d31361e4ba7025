// What the records get of the orbit at their times: the satellite's geodetic position, how the
// station sees it, and how much of the Sun it sees.
#pragma once

#include <optional>
#include <variant>

#include "orbit/look_angles.h"
#include "orbit/sgp4.h"

namespace morvik {

struct OrbitValues {
  double latitude = 0;             // degrees, geodetic (WGS-84)
  double longitude = 0;            // degrees, -180 to 180
  double height = 0;               // km above the ellipsoid
  std::optional<LookAngles> look;  // from the station; none without one
  double illumination = 0;         // percent of the Sun's disc in view
};

class OrbitAtStation {
 public:
  OrbitAtStation(const Sgp4& sgp4, std::optional<GroundStation> station);

  // At a time in UTC seconds since 1970.
  std::variant<OrbitValues, PropagationError> At(double time) const;

  const Sgp4& Propagator() const { return sgp4_; }
  const std::optional<StationHorizon>& Station() const { return station_; }

 private:
  Sgp4 sgp4_;
  std::optional<StationHorizon> station_;
};

}  // namespace morvik
