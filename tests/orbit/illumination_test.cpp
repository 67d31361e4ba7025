// The share of the Sun's disc the satellite sees: in sunlight, in the umbra, and through the
// penumbra against a count of the rays from the satellite to the Sun's disc that the Earth stops.
#include "orbit/illumination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "orbit/sun.h"

namespace morvik::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378.137;
const Vector3 kSun{kAstronomicalUnit, 0, 0};

TEST(IlluminationTest, TheSunlitSideSeesTheWholeSunAndTheFarSideNone) {
  EXPECT_EQ(IlluminatedPercent({6878, 0, 0}, kSun), 100);
  EXPECT_EQ(IlluminatedPercent({0, 6878, 0}, kSun), 100);  // over the terminator
  EXPECT_EQ(IlluminatedPercent({-6878, 0, 0}, kSun), 0);   // behind the Earth
  EXPECT_EQ(IlluminatedPercent({-6878, 0, 2000}, kSun), 0);
  EXPECT_EQ(IlluminatedPercent({-6878, 0, 6600}, kSun), 100);  // above the shadow
}

TEST(IlluminationTest, TheDiscsOverlapFromFirstToLastContact) {
  const double sun = 0.00465;
  const double earth = 1.19;
  EXPECT_EQ(IlluminatedPercent(DiscsSeen{sun, earth, earth + sun}), 100);
  EXPECT_EQ(IlluminatedPercent(DiscsSeen{sun, earth, earth - sun}), 0);
  // The Earth's limb through the Sun's centre hides half the disc, a little less for the limb's
  // curve (the flat discs' lens, by the sagitta of the limb over the Sun's radius).
  EXPECT_NEAR(IlluminatedPercent(DiscsSeen{sun, earth, earth}), 50, 0.1);
  EXPECT_GT(IlluminatedPercent(DiscsSeen{sun, earth, earth}), 50);
  double before = 0;
  for (double d = earth - sun; d <= earth + sun; d += sun / 50) {
    const double seen = IlluminatedPercent(DiscsSeen{sun, earth, d});
    EXPECT_GE(seen, before);
    before = seen;
  }
  // The Earth small enough to lie within the Sun's disc takes its share of the area.
  EXPECT_NEAR(IlluminatedPercent(DiscsSeen{0.01, 0.005, 0.001}), 75, 1e-9);
  EXPECT_GT(DiscsSeen({sun, earth, earth}).Overlap(), 0);
  EXPECT_LT(DiscsSeen({sun, earth, earth + 2 * sun}).Overlap(), 0);
}

// Rays from the satellite to a fine grid over the Sun's disc, each stopped where it meets the
// Earth's sphere: the share that arrives, in percent.
double CountedPercent(const Vector3& satellite) {
  const Vector3 toSun = kSun - satellite;
  const Vector3 axis = (1 / Length(toSun)) * toSun;
  const Vector3 across = (1 / Length(Cross(axis, {0, 0, 1}))) * Cross(axis, {0, 0, 1});
  const Vector3 up = Cross(axis, across);
  constexpr int kSteps = 600;
  int arrived = 0;
  int rays = 0;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const double u = 2.0 * i / kSteps - 1;
      const double w = 2.0 * j / kSteps - 1;
      if (u * u + w * w > 1) continue;
      const Vector3 target = kSun + (kSunRadius * u) * across + (kSunRadius * w) * up;
      const Vector3 ray = target - satellite;
      // The point of the ray nearest the Earth's centre, and whether it lies inside the Earth.
      const double along = -Dot(satellite, ray) / Dot(ray, ray);
      const Vector3 nearest = satellite + std::clamp(along, 0.0, 1.0) * ray;
      ++rays;
      if (Length(nearest) > kEarthRadius) ++arrived;
    }
  }
  return 100.0 * arrived / rays;
}

TEST(IlluminationTest, ThroughThePenumbraAsTheRaysCountedToTheSunsDisc) {
  // A satellite 500 km up, moving from sunlight into the shadow in the plane of the Sun.
  const double r = 6878.137;
  int partial = 0;
  for (double angle = 67.6; angle <= 68.4; angle += 0.02) {
    const double phi = angle * kPi / 180;
    const Vector3 satellite{-r * std::cos(phi), r * std::sin(phi), 0};
    const double seen = IlluminatedPercent(satellite, kSun);
    EXPECT_NEAR(seen, CountedPercent(satellite), 0.2) << angle;
    EXPECT_NEAR(seen, IlluminatedPercent(DiscsSeenFrom(satellite, kSun)), 1e-9) << angle;
    if (seen > 0 && seen < 100) ++partial;
  }
  EXPECT_GE(partial, 10);
}

}  // namespace
}  // namespace morvik::testing
