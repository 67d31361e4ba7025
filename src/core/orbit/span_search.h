// The spans of time in which a smooth value is positive: above the horizon, in the Earth's
// shadow. Found by stepping and refining: a sign change between two steps is bisected, and a
// maximum between steps is sought out even where no step saw the value positive, so that a span
// far shorter than a step is not missed. This holds for values with one maximum and one minimum
// per revolution of a near-Earth orbit, which lie far more than two steps apart.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace morvik {

struct TimeSpan {
  double begin = 0;  // UTC seconds since 1970
  double end = 0;
};

// A search looks at most this far from its start: a year of records and some more.
inline constexpr double kLongestSearch = 400 * 86400.0;

// The value at a time, or nothing where it cannot be had (the search stops there).
using SmoothValue = std::function<std::optional<double>(double time)>;

struct SpanSearch {
  std::vector<TimeSpan> spans;      // in time order, each within 1 ms of its true ends
  std::optional<double> stoppedAt;  // the time at which the value could not be had
};

// Every span that overlaps from to to (to at most kLongestSearch after from; none for times that
// are no numbers), with its true ends even beyond them (up to `longest` seconds before and
// after).
SpanSearch PositiveSpans(const SmoothValue& value, double from, double to, double step,
                         double longest);

// The time and value of the maximum of a value with one maximum between begin and end, to
// within 10 ms; nothing where the value cannot be had.
std::optional<std::pair<double, double>> Maximum(const SmoothValue& value, double begin,
                                                 double end);

}  // namespace morvik
