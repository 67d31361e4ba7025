// The satellite as the station sees it: geometric azimuth and elevation (no refraction), range
// and range rate.
#pragma once

#include <optional>

#include "orbit/frames.h"
#include "orbit/vector3.h"
#include "text/station_values.h"

namespace morvik {

struct GroundStation {
  double latitude = 0;   // degrees, north positive, geodetic (WGS-84)
  double longitude = 0;  // degrees, east positive
  double altitude = 0;   // metres above the ellipsoid
};

// The station's place as its settings give it, the altitude 0 when unset; none without a
// latitude and longitude.
std::optional<GroundStation> GroundStationOf(const Station& station);

struct LookAngles {
  double azimuth = 0;    // degrees from north through east, 0 to under 360
  double elevation = 0;  // degrees above the station's horizon plane, -90 to 90
  double range = 0;      // km
  double rangeRate = 0;  // km/s, positive while the satellite moves away
};

// The station with what every look from it needs, worked out once.
class StationHorizon {
 public:
  explicit StationHorizon(const GroundStation& station);

  LookAngles Look(const EarthFixedState& satellite) const;

  const GroundStation& Station() const { return station_; }
  const Vector3& Position() const { return position_; }  // Earth-fixed, km

 private:
  GroundStation station_;
  Vector3 position_;
  // The local east, north and up directions in the Earth-fixed frame.
  Vector3 east_, north_, up_;
};

}  // namespace morvik
