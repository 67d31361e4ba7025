#include "orbit/span_search.h"

#include <algorithm>
#include <cmath>

namespace morvik {

namespace {

constexpr double kCrossingTolerance = 0.001;  // seconds
constexpr double kMaximumTolerance = 0.01;    // seconds
const double kGoldenSection = (3 - std::sqrt(5.0)) / 2;

struct Sample {
  double time = 0;
  double value = 0;
};

class SpanFinder {
 public:
  SpanFinder(const SmoothValue& value, double step, double longest)
      : value_(value), step_(step), longest_(longest) {}

  SpanSearch Find(double from, double to) {
    // One step before and two after, so that a span shorter than a step that overlaps from or to
    // lies between samples with one on either side.
    const double first = from - step_;
    const double last = to + 2 * step_;
    const auto steps = static_cast<long long>(std::ceil((last - first) / step_));
    std::optional<Sample> older;
    std::optional<Sample> previous;
    bool inSpan = false;
    double begin = 0;
    for (long long i = 0; i <= steps && !search_.stoppedAt; ++i) {
      const double time = i == steps ? last : first + static_cast<double>(i) * step_;
      const std::optional<Sample> sample = At(time);
      if (!sample) break;
      if (!previous) {
        inSpan = sample->value > 0;
        if (inSpan) begin = BeginBefore(*sample);
      } else if (!inSpan && sample->value > 0) {
        inSpan = true;
        begin = Crossing(*previous, *sample);
      } else if (inSpan && sample->value <= 0) {
        inSpan = false;
        Add(begin, Crossing(*previous, *sample), from, to);
      } else if (!inSpan && older && older->value < previous->value &&
                 previous->value >= sample->value) {
        AddHiddenSpan(*older, *sample, from, to);
      }
      older = previous;
      previous = sample;
    }
    if (inSpan && previous && !search_.stoppedAt) Add(begin, EndAfter(*previous), from, to);
    return std::move(search_);
  }

 private:
  std::optional<Sample> At(double time) {
    if (search_.stoppedAt) return std::nullopt;
    const std::optional<double> value = value_(time);
    if (!value) {
      search_.stoppedAt = time;
      return std::nullopt;
    }
    return Sample{time, *value};
  }

  // Where the value changes its sign between two samples of different signs.
  double Crossing(Sample a, Sample b) {
    while (std::fabs(b.time - a.time) > kCrossingTolerance) {
      const std::optional<Sample> middle = At((a.time + b.time) / 2);
      if (!middle) break;
      ((middle->value > 0) == (a.value > 0) ? a : b) = *middle;
    }
    return (a.time + b.time) / 2;
  }

  // A span already under way at the first sample began up to `longest` before it.
  double BeginBefore(Sample inside) {
    const double limit = inside.time - longest_;
    while (inside.time > limit) {
      const std::optional<Sample> earlier = At(inside.time - step_);
      if (!earlier) return inside.time;
      if (earlier->value <= 0) return Crossing(*earlier, inside);
      inside = *earlier;
    }
    return inside.time;
  }

  double EndAfter(Sample inside) {
    const double limit = inside.time + longest_;
    while (inside.time < limit) {
      const std::optional<Sample> later = At(inside.time + step_);
      if (!later) return inside.time;
      if (later->value <= 0) return Crossing(inside, *later);
      inside = *later;
    }
    return inside.time;
  }

  // Three samples at or below zero with the middle one highest: the maximum between the outer
  // two may still rise above zero, for a span shorter than the steps.
  void AddHiddenSpan(Sample before, Sample after, double from, double to) {
    const auto peak = Maximum(value_, before.time, after.time);
    if (!peak) {
      search_.stoppedAt = before.time;
      return;
    }
    if (peak->second <= 0) return;
    const Sample top{peak->first, peak->second};
    const double begin = Crossing(before, top);
    Add(begin, Crossing(top, after), from, to);
  }

  void Add(double begin, double end, double from, double to) {
    if (end >= from && begin <= to) search_.spans.push_back({begin, end});
  }

  const SmoothValue& value_;
  double step_;
  double longest_;
  SpanSearch search_;
};

}  // namespace

SpanSearch PositiveSpans(const SmoothValue& value, double from, double to, double step,
                         double longest) {
  if (!std::isfinite(from) || !std::isfinite(to) || to < from) return {};
  return SpanFinder(value, step, longest).Find(from, std::min(to, from + kLongestSearch));
}

std::optional<std::pair<double, double>> Maximum(const SmoothValue& value, double begin,
                                                 double end) {
  // Golden-section search: each step keeps the part of the interval that holds the maximum.
  double a = begin;
  double b = end;
  double x1 = a + kGoldenSection * (b - a);
  double x2 = b - kGoldenSection * (b - a);
  std::optional<double> f1 = value(x1);
  std::optional<double> f2 = value(x2);
  while (f1 && f2 && b - a > kMaximumTolerance) {
    if (*f1 < *f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = b - kGoldenSection * (b - a);
      f2 = value(x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = a + kGoldenSection * (b - a);
      f1 = value(x1);
    }
  }
  if (!f1 || !f2) return std::nullopt;
  return *f1 < *f2 ? std::pair{x2, *f2} : std::pair{x1, *f1};
}

}  // namespace morvik
