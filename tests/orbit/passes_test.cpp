// Passes over stations at a high latitude, at the equator and at the edge of an orbit's reach,
// against a second-by-second look at the elevation over the same 48 hours.
#include "orbit/passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orbit/frames.h"
#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

double Elevation(const Sgp4& sgp4, const StationHorizon& station, double time) {
  return station.Look(EarthFixedOf(StateAt(sgp4, time), GreenwichSiderealAngle(time))).elevation;
}

struct LookedPass {
  double rise = 0;  // the first second above the horizon
  double set = 0;   // the last
  double highest = -90;
};

// Every second from `from` to `to`: the runs of seconds above the horizon.
std::vector<LookedPass> LookEverySecond(const Sgp4& sgp4, const StationHorizon& station,
                                        double from, double to) {
  std::vector<LookedPass> passes;
  bool up = false;
  for (double time = from; time <= to; time += 1) {
    const double elevation = Elevation(sgp4, station, time);
    if (elevation > 0 && !up) passes.push_back({time, time, elevation});
    if (elevation > 0) {
      passes.back().set = time;
      passes.back().highest = std::max(passes.back().highest, elevation);
    }
    up = elevation > 0;
  }
  return passes;
}

struct StationCase {
  const char* name;
  GroundStation station;
  OrbitShape orbit;
  std::size_t fewestPasses;
};

class PassesOverStationTest : public ::testing::TestWithParam<StationCase> {};

TEST_P(PassesOverStationTest, AreThePassesASecondBySecondLookFinds) {
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-13 00:00:00", GetParam().orbit));
  const StationHorizon station(GetParam().station);
  const double from = Utc("2026-03-14 00:00:00");
  const double to = from + 48 * 3600;
  const PassList found = FindPasses(sgp4, station, from, to);
  EXPECT_FALSE(found.stopped);
  const std::vector<LookedPass> looked = LookEverySecond(sgp4, station, from, to);
  // A pass the look caught holds at least one second; of a shorter one it may have caught none.
  std::vector<Pass> caught;
  for (const Pass& pass : found.passes) {
    if (std::floor(pass.set) >= std::ceil(pass.rise)) caught.push_back(pass);
  }
  ASSERT_EQ(caught.size(), looked.size());
  EXPECT_GE(looked.size(), GetParam().fewestPasses);
  for (std::size_t i = 0; i < looked.size(); ++i) {
    SCOPED_TRACE(i);
    const Pass& pass = caught[i];
    EXPECT_NEAR(pass.rise, looked[i].rise, 1);
    EXPECT_LE(pass.rise, looked[i].rise);
    EXPECT_NEAR(pass.set, looked[i].set, 1);
    EXPECT_GE(pass.set, looked[i].set);
    // Seconds apart, the look misses the top of a pass near the zenith by up to a tenth of a
    // degree; the highest point found lies above every second and every moment around it.
    EXPECT_GE(pass.highestElevation, looked[i].highest - 1e-9);
    EXPECT_NEAR(pass.highestElevation, looked[i].highest, 0.1);
    for (const double aside : {-0.1, 0.1})
      EXPECT_LE(Elevation(sgp4, station, pass.highest + aside), pass.highestElevation);
    EXPECT_NEAR(Elevation(sgp4, station, pass.rise), 0, 1e-3);
    EXPECT_NEAR(Elevation(sgp4, station, pass.set), 0, 1e-3);
    EXPECT_NEAR(Elevation(sgp4, station, pass.highest), pass.highestElevation, 1e-9);
    EXPECT_LT(pass.rise, pass.highest);
    EXPECT_LT(pass.highest, pass.set);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stations, PassesOverStationTest,
    ::testing::Values(
        // Svalbard under a sun-synchronous orbit of 500 km: in view on most revolutions.
        StationCase{"Longyearbyen", {78.2232, 15.6267, 450}, OrbitShape{}, 20},
        // The equator under an orbit like the space station's (51.6 degrees, 420 km).
        StationCase{"Equator", {0, 32.58, 1200}, OrbitShape{51.6, 40, 0.0005, 80, 0, 15.5}, 6},
        // At 70.5 north the same orbit only grazes the horizon: passes of a few degrees and
        // less, a few minutes long and shorter.
        StationCase{"EdgeOfReach", {70.5, 25.0, 0}, OrbitShape{51.6, 40, 0.0005, 80, 0, 15.5}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The highest elevation within ten minutes of a time, looked at every tenth of a second.
double HighestNear(const Sgp4& sgp4, const StationHorizon& station, double time) {
  double highest = -90;
  for (double t = time - 600; t <= time + 600; t += 0.1)
    highest = std::max(highest, Elevation(sgp4, station, t));
  return highest;
}

TEST(PassesTest, FindAPassThatFallsBetweenTwoOfTheirSteps) {
  // A station some 20 degrees north of the northernmost point of a revolution, moved until the
  // satellite rises a hundredth of a degree above its horizon: a pass of seconds. Then a search
  // whose looks every minute fall on either side of the pass, none within.
  const Sgp4 sgp4 =
      PropagatorOf(ElementsOf("2026-03-13 00:00:00", OrbitShape{51.6, 40, 0.0005, 80, 0, 15.5}));
  const double start = Utc("2026-03-14 00:00:00");
  Geodetic northernmost{-90, 0, 0};
  double time = start;
  for (double t = start; t < start + 5600; t += 1) {
    const Geodetic place =
        GeodeticOf(EarthFixedOf(StateAt(sgp4, t), GreenwichSiderealAngle(t)).position);
    if (place.latitude > northernmost.latitude) {
      northernmost = place;
      time = t;
    }
  }
  const auto stationAt = [&](double north) {
    return StationHorizon(GroundStation{northernmost.latitude + north, northernmost.longitude, 0});
  };
  double near = 15;
  double far = 25;
  for (int i = 0; i < 30; ++i) {
    const double middle = (near + far) / 2;
    (HighestNear(sgp4, stationAt(middle), time) > 0.01 ? near : far) = middle;
  }
  const StationHorizon station = stationAt(near);
  const PassList all = FindPasses(sgp4, station, time - 600, time + 600);
  ASSERT_EQ(all.passes.size(), 1u);
  const Pass grazing = all.passes[0];
  EXPECT_NEAR(grazing.highestElevation, 0.01, 1e-3);
  ASSERT_LT(grazing.set - grazing.rise, kPassSearchStep / 2);

  const double lookAfter = grazing.set + (kPassSearchStep - (grazing.set - grazing.rise)) / 2;
  const double from = lookAfter - 10 * kPassSearchStep;
  ASSERT_LT(Elevation(sgp4, station, lookAfter), 0);
  ASSERT_LT(Elevation(sgp4, station, lookAfter - kPassSearchStep), 0);
  const PassList list = FindPasses(sgp4, station, from, from + 20 * kPassSearchStep);
  ASSERT_EQ(list.passes.size(), 1u);
  EXPECT_NEAR(list.passes[0].rise, grazing.rise, 0.002);
  EXPECT_NEAR(list.passes[0].set, grazing.set, 0.002);
  EXPECT_NEAR(list.passes[0].highestElevation, grazing.highestElevation, 1e-6);
}

TEST(PassesTest, SearchNoSpanOfTimesThatAreNoNumbersAndAtMost400Days) {
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-13 00:00:00", OrbitShape{}));
  const StationHorizon station(GroundStation{78.2232, 15.6267, 450});
  const double from = Utc("2026-03-14 00:00:00");
  EXPECT_TRUE(FindPasses(sgp4, station, NAN, from).passes.empty());
  EXPECT_TRUE(FindPasses(sgp4, station, from, INFINITY).passes.empty());
  EXPECT_TRUE(FindPasses(sgp4, station, from, from - 86400).passes.empty());
  // A search over a thousand years ends after 400 days.
  const PassList list = FindPasses(sgp4, station, from, from + 1000 * 365.25 * 86400);
  ASSERT_FALSE(list.passes.empty());
  EXPECT_LT(list.passes.back().rise, from + 400 * 86400.0);
  EXPECT_GT(list.passes.back().rise, from + 399 * 86400.0);
}

TEST(PassesTest, APassUnderWayAtTheStartKeepsItsRise) {
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-13 00:00:00", OrbitShape{}));
  const StationHorizon station(GroundStation{78.2232, 15.6267, 450});
  const double from = Utc("2026-03-14 00:00:00");
  const Pass whole = FindPasses(sgp4, station, from, from + 86400).passes.at(2);
  const PassList list = FindPasses(sgp4, station, whole.highest, whole.highest + 60);
  ASSERT_EQ(list.passes.size(), 1u);
  EXPECT_NEAR(list.passes[0].rise, whole.rise, 0.002);
  EXPECT_NEAR(list.passes[0].set, whole.set, 0.002);
  EXPECT_NEAR(list.passes[0].highestElevation, whole.highestElevation, 1e-6);
}

}  // namespace
}  // namespace morvik::testing
