// The passes of the satellite over the station: rise and set where it crosses the geometric
// horizon (0 degrees), and the time and elevation of its highest point.
#pragma once

#include <optional>
#include <vector>

#include "orbit/look_angles.h"
#include "orbit/sgp4.h"

namespace morvik {

// Elevations are looked at every minute, and every maximum between the looks is sought out:
// a pass is a maximum of the elevation, one a revolution, so even a pass a few seconds long is
// found, and a minute keeps the search of 48 hours to a few thousand positions.
inline constexpr double kPassSearchStep = 60;

struct Pass {
  double rise = 0;     // UTC seconds since 1970, to 1 ms
  double highest = 0;  // the time of the highest point, to 10 ms
  double set = 0;
  double highestElevation = 0;  // degrees
  double riseAzimuth = 0;       // degrees
  double setAzimuth = 0;
};

struct PassList {
  std::vector<Pass> passes;
  std::optional<PropagationStop> stopped;  // the passes found before it are kept
};

// The passes that overlap from to to (UTC seconds since 1970; to at most 400 days after from),
// each with its true rise and set even where they lie outside.
PassList FindPasses(const Sgp4& sgp4, const StationHorizon& station, double from, double to);

}  // namespace morvik
