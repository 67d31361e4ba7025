// The orbit's values at the records' times, and the eclipses about them: the same as the
// propagator gives at each time, however the records are taken (at once, in batches, on two
// threads), and none without elements, a station or a time.
#include "orbit/orbit_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "orbit_fixtures.h"

namespace morvik::testing {
namespace {

const GroundStation kStation{49.73145, -8.95564, 0};

Sgp4 Propagator() {
  return PropagatorOf(ElementsOf("2026-03-14 06:00:00", OrbitShape{}));
}

// Record n at first + (n - 1) * spacing; the records listed in timeless have no time.
OrbitTrack::RecordTime EverySeconds(double first, double spacing,
                                    std::vector<std::int64_t> timeless = {}) {
  return [=](std::int64_t n) -> std::optional<double> {
    for (const std::int64_t t : timeless) {
      if (t == n) return std::nullopt;
    }
    return first + static_cast<double>(n - 1) * spacing;
  };
}

TEST(OrbitTrackTest, EachRecordGetsTheLookAndTheIlluminationAtItsTime) {
  const Sgp4 sgp4 = Propagator();
  OrbitTrack track;
  track.Follow(&sgp4, kStation);
  ASSERT_TRUE(track.Active());
  const double first = Utc("2026-03-14 07:00:00");
  track.Take(50, EverySeconds(first, 60, {7}));
  EXPECT_EQ(track.RecordsTaken(), 50);
  const OrbitAtStation orbit(sgp4, kStation);
  for (std::int64_t n = 1; n <= 50; ++n) {
    SCOPED_TRACE(n);
    const std::optional<TrackPoint> point = track.At(n);
    if (n == 7) {
      EXPECT_FALSE(point);
      continue;
    }
    ASSERT_TRUE(point);
    const auto values = std::get<OrbitValues>(orbit.At(first + static_cast<double>(n - 1) * 60));
    EXPECT_EQ(*point,
              (TrackPoint{values.look->azimuth, values.look->elevation, values.illumination}));
  }
  EXPECT_FALSE(track.At(0));
  EXPECT_FALSE(track.At(51));
  EXPECT_EQ(track.EarliestTime(), first);
  EXPECT_EQ(track.LatestTime(), first + 49 * 60);
}

TEST(OrbitTrackTest, WithoutElementsOrStationNoRecordHasValues) {
  const Sgp4 sgp4 = Propagator();
  for (const bool withElements : {false, true}) {
    OrbitTrack track;
    track.Follow(withElements ? &sgp4 : nullptr,
                 withElements ? std::nullopt : std::optional(kStation));
    EXPECT_FALSE(track.Active());
    track.Take(10, EverySeconds(Utc("2026-03-14 07:00:00"), 60));
    EXPECT_EQ(track.RecordsTaken(), 10);
    EXPECT_FALSE(track.At(1));
    EXPECT_FALSE(track.EarliestTime());
    EXPECT_TRUE(track.Eclipses().empty());
  }
}

// The same records at once (on two threads), in batches as a live link brings them, and after the
// records were started over, give the same values and eclipses.
TEST(OrbitTrackTest, BatchesAndThreadsGiveWhatOneTakeGives) {
  const Sgp4 sgp4 = Propagator();
  constexpr std::int64_t kRecords = 30'000;  // enough for two threads
  const OrbitTrack::RecordTime times = EverySeconds(Utc("2026-03-14 06:00:00"), 1.7, {5, 29'999});
  OrbitTrack whole;
  whole.Follow(&sgp4, kStation);
  whole.Take(kRecords, times);
  OrbitTrack batches;
  batches.Follow(&sgp4, kStation);
  batches.Take(3, times);  // what the records were before they were started over
  batches.Clear();
  for (std::int64_t taken = 0; taken < kRecords; taken += 997)
    batches.Take(std::min(kRecords, taken + 997), times);
  const OrbitAtStation orbit(sgp4, kStation);
  for (std::int64_t n = 1; n <= kRecords; ++n) {
    ASSERT_EQ(whole.At(n), batches.At(n)) << n;
    if (n % 1000 != 1) continue;
    const auto values = std::get<OrbitValues>(orbit.At(*times(n)));
    ASSERT_EQ(whole.At(n)->elevation, values.look->elevation) << n;
  }
  ASSERT_FALSE(whole.Eclipses().empty());
  ASSERT_EQ(whole.Eclipses().size(), batches.Eclipses().size());
  for (std::size_t i = 0; i < whole.Eclipses().size(); ++i) {
    EXPECT_NEAR(whole.Eclipses()[i].entry, batches.Eclipses()[i].entry, 0.002);
    EXPECT_NEAR(whole.Eclipses()[i].exit, batches.Eclipses()[i].exit, 0.002);
  }
}

// The eclipses of a few hours of records are those of the whole span, entries and exits where the
// illumination leaves and reaches 100 %; records far apart get the eclipses about each alone.
TEST(OrbitTrackTest, EclipsesAreThoseAboutTheRecordsTimes) {
  const Sgp4 sgp4 = Propagator();
  const double first = Utc("2026-03-14 06:00:00");
  OrbitTrack track;
  track.Follow(&sgp4, kStation);
  track.Take(721, EverySeconds(first, 30));  // six hours
  const EclipseList expected =
      FindEclipses(sgp4, first - kEclipseReach, first + 6 * 3600 + kEclipseReach);
  ASSERT_GE(expected.eclipses.size(), 3u);
  ASSERT_EQ(track.Eclipses().size(), expected.eclipses.size());
  for (std::size_t i = 0; i < expected.eclipses.size(); ++i) {
    EXPECT_NEAR(track.Eclipses()[i].entry, expected.eclipses[i].entry, 0.002);
    EXPECT_NEAR(track.Eclipses()[i].exit, expected.eclipses[i].exit, 0.002);
  }
  const OrbitAtStation orbit(sgp4, std::nullopt);
  const Eclipse& eclipse = track.Eclipses()[1];
  EXPECT_LT(std::get<OrbitValues>(orbit.At(eclipse.entry + 1)).illumination, 100);
  EXPECT_EQ(std::get<OrbitValues>(orbit.At(eclipse.entry - 1)).illumination, 100);
  EXPECT_LT(std::get<OrbitValues>(orbit.At(eclipse.exit - 1)).illumination, 100);
  EXPECT_EQ(std::get<OrbitValues>(orbit.At(eclipse.exit + 1)).illumination, 100);

  // Two records a day apart: only the eclipses near each of them.
  OrbitTrack apart;
  apart.Follow(&sgp4, kStation);
  apart.Take(2, EverySeconds(eclipse.entry + 60, 86400));
  ASSERT_FALSE(apart.Eclipses().empty());
  EXPECT_NEAR(apart.Eclipses().front().entry, eclipse.entry, 0.002);
  for (const Eclipse& found : apart.Eclipses()) {
    const bool nearFirst = found.exit >= eclipse.entry + 60 - kEclipseReach &&
                           found.entry <= eclipse.entry + 60 + kEclipseReach;
    const bool nearSecond = found.exit >= eclipse.entry + 60 + 86400 - kEclipseReach &&
                            found.entry <= eclipse.entry + 60 + 86400 + kEclipseReach;
    EXPECT_TRUE(nearFirst || nearSecond) << found.entry;
  }
}

// Records spread over centuries: the search of eclipses stops at its bound instead of running
// for every record, and the values are there all the same.
TEST(OrbitTrackTest, EclipsesAreSoughtOverABoundedTime) {
  const Sgp4 sgp4 = Propagator();
  OrbitTrack track;
  track.Follow(&sgp4, kStation);
  // A record every 20 minutes for five years: more time about them than the search covers.
  constexpr std::int64_t kRecords = 5 * 365 * 72;
  track.Take(kRecords, EverySeconds(Utc("2024-01-01 00:00:00"), 1200));
  ASSERT_FALSE(track.Eclipses().empty());
  EXPECT_LT(track.Eclipses().back().exit - track.Eclipses().front().entry, kLongestSearch + 86400);
  EXPECT_TRUE(track.At(kRecords));
}

TEST(OrbitTrackTest, FollowingOtherElementsOrAStationStartsTheRecordsOver) {
  const Sgp4 sgp4 = Propagator();
  OrbitTrack track;
  track.Follow(&sgp4, kStation);
  track.Take(5, EverySeconds(Utc("2026-03-14 07:00:00"), 60));
  track.Follow(&sgp4, GroundStation{0, 0, 0});
  EXPECT_EQ(track.RecordsTaken(), 0);
  EXPECT_FALSE(track.At(1));
  EXPECT_FALSE(track.EarliestTime());
  EXPECT_TRUE(track.Eclipses().empty());
}

}  // namespace
}  // namespace morvik::testing
