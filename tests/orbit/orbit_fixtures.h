// Orbits for the tests, as element sets written out in values, and the times they are used at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "orbit/sgp4.h"
#include "orbit/tle.h"
#include "text/time_text.h"

namespace morvik::testing {

// A time "YYYY-MM-DD HH:MM:SS" (UTC) as seconds since 1970.
inline double Utc(const char* text) {
  return static_cast<double>(DateToUnixTime(text).value());
}

struct OrbitShape {
  double inclination = 97.4;  // degrees
  double rightAscension = 0;
  double eccentricity = 0.0001;
  double argumentOfPerigee = 0;
  double meanAnomaly = 0;
  double meanMotion = 15.22;  // revolutions per day: 500 km up
  double bstar = 0;
};

inline TwoLineElements ElementsOf(const char* epoch, const OrbitShape& shape) {
  TwoLineElements elements;
  elements.catalogueNumber = 99999;
  elements.epoch = Utc(epoch);
  elements.inclination = shape.inclination;
  elements.rightAscension = shape.rightAscension;
  elements.eccentricity = shape.eccentricity;
  elements.argumentOfPerigee = shape.argumentOfPerigee;
  elements.meanAnomaly = shape.meanAnomaly;
  elements.meanMotion = shape.meanMotion;
  elements.bstar = shape.bstar;
  return elements;
}

inline Sgp4 PropagatorOf(const TwoLineElements& elements) {
  auto made = Sgp4::Make(elements);
  if (const auto* why = std::get_if<std::string>(&made)) ADD_FAILURE() << *why;
  return std::get<Sgp4>(std::move(made));
}

inline TemeState StateAt(const Sgp4& sgp4, double time) {
  const Propagated state = sgp4.At(time);
  if (!std::holds_alternative<TemeState>(state)) ADD_FAILURE() << "no position at " << time;
  return std::get<TemeState>(state);
}

}  // namespace morvik::testing
