// How much of the Sun the satellite sees: the share of the Sun's disc that the Earth's disc
// leaves uncovered, as seen from the satellite. 100 % in sunlight, 0 % in the umbra, in between
// in the penumbra. The Earth is a sphere of its equatorial radius without an atmosphere.
#pragma once

#include "orbit/vector3.h"

namespace morvik {

// The two discs as the satellite sees them, in radians: their angular radii and the angle between
// their centres.
struct DiscsSeen {
  double sunRadius = 0;
  double earthRadius = 0;
  double separation = 0;

  // Positive while the Earth covers some of the Sun, zero at first and last contact.
  double Overlap() const { return sunRadius + earthRadius - separation; }
};

// From the satellite's and the Sun's positions relative to the Earth's centre (km, one frame).
DiscsSeen DiscsSeenFrom(const Vector3& satellite, const Vector3& sun);

// Percent of the Sun's disc in view, 0 to 100.
double IlluminatedPercent(const DiscsSeen& discs);

double IlluminatedPercent(const Vector3& satellite, const Vector3& sun);

}  // namespace morvik
