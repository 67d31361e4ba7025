// The satellite at the station at the times of the records: its azimuth, elevation and
// illumination per record, and the eclipses about the records' times, which the charts shade.
// Computed once per load, then for each batch of records that comes (a live link), on two threads
// when there are many and the eclipses on a third; taken anew when the elements or the station
// change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "orbit/eclipses.h"
#include "orbit/look_angles.h"
#include "orbit/orbit_values.h"
#include "orbit/span_search.h"

namespace morvik {

struct TrackPoint {
  double azimuth = 0;       // degrees from north through east, 0 to under 360
  double elevation = 0;     // degrees above the station's horizon plane
  double illumination = 0;  // percent of the Sun's disc in view
  friend bool operator==(const TrackPoint&, const TrackPoint&) = default;
};

// Eclipses are sought this far before and after every record's time, and over at most
// kLongestSearch in all (a year of records and more); records further out are not shaded.
inline constexpr double kEclipseReach = 600;  // seconds

class OrbitTrack {
 public:
  // The UTC time of record n (seconds since 1970), none for a record without one.
  using RecordTime = std::function<std::optional<double>(std::int64_t record)>;

  // What the values come from: the satellite's propagator and the station's place; the records
  // are to be taken anew. Without either no record has values.
  void Follow(const Sgp4* propagator, const std::optional<GroundStation>& station);
  bool Active() const { return orbit_.has_value(); }

  // The records were forgotten: the next update takes them from record 1.
  void Clear();
  std::int64_t RecordsTaken() const { return taken_; }
  // Takes records RecordsTaken() + 1 to count, each at the time timeOf gives it.
  void Take(std::int64_t count, const RecordTime& timeOf);

  // Record n (from 1); none while the track is not active, for a record without a time and where
  // the elements give no position.
  std::optional<TrackPoint> At(std::int64_t n) const;
  // The earliest and the latest time of a record with values; none when no record has any.
  std::optional<double> EarliestTime() const;
  std::optional<double> LatestTime() const;
  // The eclipses about the records' times, in time order, with their true entries and exits.
  const std::vector<Eclipse>& Eclipses() const { return eclipses_; }

 private:
  // Records first to last, record n at times[n - timesFrom] (NaN: none).
  void ComputePoints(std::int64_t first, std::int64_t last, std::int64_t timesFrom,
                     const std::vector<double>& times);
  // The eclipses about these times (NaN: a record without one), where none were sought yet.
  void FindEclipsesNear(std::vector<double> times);

  std::optional<OrbitAtStation> orbit_;
  std::int64_t taken_ = 0;
  std::vector<TrackPoint> points_;  // record n at n - 1; a NaN azimuth where it has none
  std::optional<double> earliest_;
  std::optional<double> latest_;
  std::vector<TimeSpan> covered_;   // the spans about the records' times: sorted, disjoint
  std::vector<TimeSpan> searched_;  // the parts of them where eclipses were sought
  double searchedSeconds_ = 0;
  std::vector<Eclipse> eclipses_;
};

}  // namespace morvik
