#include "orbit/orbit_track.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

namespace morvik {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Fewer records are computed on one thread: a second one would cost more than it saves.
constexpr std::int64_t kRecordsForTwoThreads = 20'000;

bool ByBegin(const TimeSpan& a, const TimeSpan& b) {
  return a.begin < b.begin;
}

// The spans of both lists (each sorted and disjoint) as one sorted list of disjoint spans.
std::vector<TimeSpan> Union(const std::vector<TimeSpan>& a, const std::vector<TimeSpan>& b) {
  std::vector<TimeSpan> all;
  all.reserve(a.size() + b.size());
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all), ByBegin);
  std::vector<TimeSpan> joined;
  for (const TimeSpan& span : all) {
    if (!joined.empty() && span.begin <= joined.back().end)
      joined.back().end = std::max(joined.back().end, span.end);
    else
      joined.push_back(span);
  }
  return joined;
}

// The parts of spans that done does not hold; both sorted and disjoint.
std::vector<TimeSpan> Outside(const std::vector<TimeSpan>& spans,
                              const std::vector<TimeSpan>& done) {
  std::vector<TimeSpan> parts;
  std::size_t next = 0;
  for (const TimeSpan& span : spans) {
    while (next < done.size() && done[next].end <= span.begin) ++next;
    double at = span.begin;
    for (std::size_t k = next; at < span.end;) {
      if (k < done.size() && done[k].begin <= at) {
        at = std::max(at, done[k].end);
        ++k;
        continue;
      }
      const double until = k < done.size() ? std::min(span.end, done[k].begin) : span.end;
      parts.push_back({at, until});
      at = until;
    }
  }
  return parts;
}

}  // namespace

void OrbitTrack::Follow(const Sgp4* propagator, const std::optional<GroundStation>& station) {
  orbit_.reset();
  if (propagator != nullptr && station) orbit_.emplace(*propagator, station);
  Clear();
}

void OrbitTrack::Clear() {
  taken_ = 0;
  points_.clear();
  earliest_.reset();
  latest_.reset();
  covered_.clear();
  searched_.clear();
  searchedSeconds_ = 0;
  eclipses_.clear();
}

void OrbitTrack::Take(std::int64_t count, const RecordTime& timeOf) {
  if (count <= taken_) return;
  const std::int64_t first = taken_ + 1;
  taken_ = count;
  if (!orbit_) return;
  points_.resize(static_cast<std::size_t>(count));
  std::vector<double> times(static_cast<std::size_t>(count - first + 1), kNone);
  for (std::int64_t n = first; n <= count; ++n) {
    if (const std::optional<double> time = timeOf(n))
      times[static_cast<std::size_t>(n - first)] = *time;
  }
  // The eclipses about the times are sought while the records' values are computed, those on two
  // threads: the three take about as long. Where no thread is to be had, this one does its work.
  std::optional<std::thread> eclipses;
  std::optional<std::thread> firstHalf;
  const std::int64_t middle = first + (count - first + 1) / 2;
  if (count - first + 1 >= kRecordsForTwoThreads) {
    try {
      eclipses.emplace([this, &times] { FindEclipsesNear(times); });
      firstHalf.emplace([&] { ComputePoints(first, middle - 1, first, times); });
    } catch (const std::system_error&) {
      // Fewer threads: what none was made for is done below.
    }
  }
  ComputePoints(firstHalf ? middle : first, count, first, times);
  if (firstHalf) firstHalf->join();
  if (eclipses)
    eclipses->join();
  else
    FindEclipsesNear(times);
  for (std::int64_t n = first; n <= count; ++n) {
    if (!At(n)) continue;
    const double time = times[static_cast<std::size_t>(n - first)];
    earliest_ = std::min(earliest_.value_or(time), time);
    latest_ = std::max(latest_.value_or(time), time);
  }
}

void OrbitTrack::ComputePoints(std::int64_t first, std::int64_t last, std::int64_t timesFrom,
                               const std::vector<double>& times) {
  for (std::int64_t n = first; n <= last; ++n) {
    TrackPoint& point = points_[static_cast<std::size_t>(n - 1)];
    point = {kNone, kNone, kNone};
    const double time = times[static_cast<std::size_t>(n - timesFrom)];
    if (std::isnan(time)) continue;
    const auto values = orbit_->At(time);
    const auto* at = std::get_if<OrbitValues>(&values);
    if (at == nullptr || !at->look) continue;
    point = {at->look->azimuth, at->look->elevation, at->illumination};
  }
}

void OrbitTrack::FindEclipsesNear(std::vector<double> times) {
  std::erase_if(times, [](double time) { return std::isnan(time); });
  std::sort(times.begin(), times.end());
  std::vector<TimeSpan> near;
  for (const double time : times) {
    if (!near.empty() && time - kEclipseReach <= near.back().end)
      near.back().end = time + kEclipseReach;
    else
      near.push_back({time - kEclipseReach, time + kEclipseReach});
  }
  covered_ = Union(covered_, near);
  std::vector<TimeSpan> sought;
  std::vector<Eclipse> found;
  for (TimeSpan part : Outside(covered_, searched_)) {
    const double room = kLongestSearch - searchedSeconds_;
    if (room <= 0) break;
    part.end = std::min(part.end, part.begin + room);
    searchedSeconds_ += part.end - part.begin;
    sought.push_back(part);
    const EclipseList list = FindEclipses(orbit_->Propagator(), part.begin, part.end);
    found.insert(found.end(), list.eclipses.begin(), list.eclipses.end());
  }
  if (sought.empty()) return;
  searched_ = Union(searched_, sought);
  // An eclipse across the end of a part searched before is found again: the two are one.
  found.insert(found.end(), eclipses_.begin(), eclipses_.end());
  std::sort(found.begin(), found.end(),
            [](const Eclipse& a, const Eclipse& b) { return a.entry < b.entry; });
  eclipses_.clear();
  for (const Eclipse& eclipse : found) {
    if (!eclipses_.empty() && eclipse.entry <= eclipses_.back().exit)
      eclipses_.back().exit = std::max(eclipses_.back().exit, eclipse.exit);
    else
      eclipses_.push_back(eclipse);
  }
}

std::optional<TrackPoint> OrbitTrack::At(std::int64_t n) const {
  if (n < 1 || n > static_cast<std::int64_t>(points_.size())) return std::nullopt;
  const TrackPoint& point = points_[static_cast<std::size_t>(n - 1)];
  if (std::isnan(point.azimuth)) return std::nullopt;
  return point;
}

std::optional<double> OrbitTrack::EarliestTime() const {
  return earliest_;
}

std::optional<double> OrbitTrack::LatestTime() const {
  return latest_;
}

}  // namespace morvik
