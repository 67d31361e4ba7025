// The spans in which the satellite is eclipsed: from where the Earth begins to cover the Sun's
// disc (the illumination falls below 100 %) to where the disc is whole again, the penumbra
// included.
#pragma once

#include <optional>
#include <vector>

#include "orbit/sgp4.h"

namespace morvik {

// As for passes: an eclipse is a maximum of the overlap of the discs, one a revolution.
inline constexpr double kEclipseSearchStep = 60;

struct Eclipse {
  double entry = 0;  // UTC seconds since 1970, to 1 ms
  double exit = 0;
};

struct EclipseList {
  std::vector<Eclipse> eclipses;
  std::optional<PropagationStop> stopped;
};

// The eclipses that overlap from to to (at most 400 days apart), each with its true entry and
// exit.
EclipseList FindEclipses(const Sgp4& sgp4, double from, double to);

}  // namespace morvik
