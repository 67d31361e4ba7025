// SGP4 against the published verification cases of its near-Earth element sets, and the element
// sets it refuses.
#include "orbit/sgp4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "orbit/tle.h"
#include "orbit_fixtures.h"
#include "sgp4_verification_cases.h"

namespace morvik::testing {
namespace {

TwoLineElements ElementsOfLines(const std::string& text) {
  const auto parsed = ParseTle(text);
  if (const auto* problem = std::get_if<TleProblem>(&parsed))
    ADD_FAILURE() << TleProblemText(*problem);
  return std::get<std::vector<TwoLineElements>>(parsed).at(0);
}

// The listing gives positions to 1e-8 km and velocities to 1e-9 km/s; the same algorithm in
// double precision matches them to those last digits (5e-9 km and 5e-10 km/s here). The test
// allows 1 mm and 10 micrometres per second: far inside the few millimetres in which the set's
// authors compared their versions, and far outside any rounding.
constexpr double kPositionTolerance = 1e-6;
constexpr double kVelocityTolerance = 1e-8;

double LargestDifference(const Vector3& a, double x, double y, double z) {
  return std::max({std::fabs(a.x - x), std::fabs(a.y - y), std::fabs(a.z - z)});
}

TEST(Sgp4VerificationTest, NearEarthCasesMatchTheirPublishedPositionsAndVelocities) {
  std::size_t rows = 0;
  for (const VerificationCase& item : NearEarthVerificationCases()) {
    SCOPED_TRACE(item.what);
    const Sgp4 sgp4 = PropagatorOf(ElementsOfLines(std::string(item.line1) + "\n" + item.line2));
    EXPECT_LT(sgp4.PeriodMinutes(), kDeepSpacePeriodMinutes);
    for (const VerificationRow& row : item.rows) {
      const Propagated state = sgp4.AtMinutes(row.minutes);
      ASSERT_TRUE(std::holds_alternative<TemeState>(state)) << row.minutes;
      const TemeState& teme = std::get<TemeState>(state);
      EXPECT_LE(LargestDifference(teme.position, row.x, row.y, row.z), kPositionTolerance)
          << row.minutes;
      EXPECT_LE(LargestDifference(teme.velocity, row.vx, row.vy, row.vz), kVelocityTolerance)
          << row.minutes;
      ++rows;
    }
  }
  EXPECT_EQ(NearEarthVerificationCases().size(), 9u);
  EXPECT_EQ(rows, 158u);
}

TEST(Sgp4VerificationTest, DecayingCasesGiveNoPositionWhereTheListingStops) {
  // Catalogue number: what the elements do at the first time of the run the listing leaves out.
  const std::map<std::string, PropagationError> expected{
      {"22312", PropagationError::kEccentricity},  // drag takes the eccentricity out of range
      {"28350", PropagationError::kEccentricity},
      {"28872", PropagationError::kDecayed},  // sub-orbital: perigee 51 km below the surface
      {"29141", PropagationError::kDecayed},
  };
  std::size_t stopping = 0;
  for (const VerificationCase& item : NearEarthVerificationCases()) {
    if (!item.firstMinuteWithoutPosition) continue;
    ++stopping;
    const std::string number = std::string(item.line1).substr(2, 5);
    SCOPED_TRACE(number);
    const Sgp4 sgp4 = PropagatorOf(ElementsOfLines(std::string(item.line1) + "\n" + item.line2));
    const Propagated state = sgp4.AtMinutes(*item.firstMinuteWithoutPosition);
    ASSERT_TRUE(std::holds_alternative<PropagationError>(state));
    ASSERT_TRUE(expected.count(number));
    EXPECT_EQ(std::get<PropagationError>(state), expected.at(number));
  }
  EXPECT_EQ(stopping, expected.size());
}

TEST(Sgp4Test, PropagatesToATimeFromTheElementsEpoch) {
  const VerificationCase& vanguard = NearEarthVerificationCases().at(0);
  const Sgp4 sgp4 =
      PropagatorOf(ElementsOfLines(std::string(vanguard.line1) + "\n" + vanguard.line2));
  // Epoch 2000, day 179.78495062: 2000-06-27 18:50:19.733568.
  EXPECT_NEAR(sgp4.Epoch(), Utc("2000-06-27 18:50:19") + 0.733568, 1e-6);
  const VerificationRow& row = vanguard.rows.at(2);
  const TemeState state = StateAt(sgp4, sgp4.Epoch() + row.minutes * 60);
  EXPECT_LE(LargestDifference(state.position, row.x, row.y, row.z), kPositionTolerance);
}

TEST(Sgp4Test, RefusesDeepSpaceOrbitsSayingWhy) {
  // MOLNIYA 2-14 of the verification set, a 12-hour orbit.
  const std::string molniya =
      "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813\n"
      "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656\n";
  const auto unnamed = Sgp4::Make(ElementsOfLines(molniya));
  ASSERT_TRUE(std::holds_alternative<std::string>(unnamed));
  EXPECT_EQ(std::get<std::string>(unnamed),
            "NORAD 8195 is a deep-space orbit (period 718 min): only near-Earth orbits can be "
            "propagated");
  const auto named = Sgp4::Make(ElementsOfLines("MOLNIYA 2-14\n" + molniya));
  ASSERT_TRUE(std::holds_alternative<std::string>(named));
  EXPECT_EQ(std::get<std::string>(named),
            "MOLNIYA 2-14 (NORAD 8195) is a deep-space orbit (period 718 min): only near-Earth "
            "orbits can be propagated");
}

TEST(Sgp4Test, DrawsTheLineAtAPeriodOf225Minutes) {
  OrbitShape shape;
  shape.inclination = 50;
  shape.eccentricity = 0.001;
  shape.meanMotion = 1440 / 224.7;
  const auto nearEarth = Sgp4::Make(ElementsOf("2026-03-14 00:00:00", shape));
  ASSERT_TRUE(std::holds_alternative<Sgp4>(nearEarth));
  EXPECT_NEAR(std::get<Sgp4>(nearEarth).PeriodMinutes(), 224.7, 0.05);
  shape.meanMotion = 1440 / 225.3;
  const auto deepSpace = Sgp4::Make(ElementsOf("2026-03-14 00:00:00", shape));
  ASSERT_TRUE(std::holds_alternative<std::string>(deepSpace));
  EXPECT_EQ(std::get<std::string>(deepSpace),
            "NORAD 99999 is a deep-space orbit (period 225 min): only near-Earth orbits can be "
            "propagated");
}

TEST(Sgp4Test, RefusesElementsWithoutAPositionAtTheirEpoch) {
  // A semi-major axis just below the Earth's radius, and one of a few metres (a mean motion of
  // 294151 revolutions a day, which SGP4's terms would turn into positions anywhere).
  for (const double meanMotion : {17.6, 294151.7368}) {
    OrbitShape shape;
    shape.meanMotion = meanMotion;
    const auto made = Sgp4::Make(ElementsOf("2026-03-14 00:00:00", shape));
    ASSERT_TRUE(std::holds_alternative<std::string>(made)) << meanMotion;
    EXPECT_EQ(std::get<std::string>(made),
              "the elements of NORAD 99999 give no position at their epoch: the satellite has "
              "decayed (its position lies below the Earth's surface)");
  }
}

TEST(Sgp4Test, GivesNoPositionAtATimeThatIsNoNumber) {
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-14 00:00:00", OrbitShape{}));
  for (const double time : {NAN, INFINITY, -INFINITY}) {
    const Propagated state = sgp4.At(time);
    ASSERT_TRUE(std::holds_alternative<PropagationError>(state));
    EXPECT_EQ(std::get<PropagationError>(state), PropagationError::kNotATime);
  }
}

TEST(Sgp4Test, KeepsAnOrbitWithoutDragOnItsRadiusForYears) {
  // A circular orbit of 500 km without drag neither decays nor wanders: every position far from
  // the epoch is a position at 500 km.
  const Sgp4 sgp4 = PropagatorOf(ElementsOf("2026-03-14 00:00:00", OrbitShape{}));
  for (const double days : {-3650.0, -1.0, 0.5, 365.0, 3650.0}) {
    const TemeState state = StateAt(sgp4, Utc("2026-03-14 00:00:00") + days * 86400);
    EXPECT_NEAR(Length(state.position), 6878, 25) << days;
    EXPECT_NEAR(Length(state.velocity), 7.61, 0.05) << days;
  }
}

}  // namespace
}  // namespace morvik::testing
