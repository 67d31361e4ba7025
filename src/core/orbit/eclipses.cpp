#include "orbit/eclipses.h"

#include "orbit/illumination.h"
#include "orbit/span_search.h"
#include "orbit/sun.h"

namespace morvik {

namespace {

constexpr double kLongestEclipse = 86400;

}  // namespace

EclipseList FindEclipses(const Sgp4& sgp4, double from, double to) {
  EclipseList list;
  const SmoothValue overlap = [&](double time) -> std::optional<double> {
    const Propagated state = sgp4.At(time);
    if (const auto* error = std::get_if<PropagationError>(&state)) {
      if (!list.stopped) list.stopped = PropagationStop{time, *error};
      return std::nullopt;
    }
    return DiscsSeenFrom(std::get<TemeState>(state).position, SunAt(time).position).Overlap();
  };
  const SpanSearch search = PositiveSpans(overlap, from, to, kEclipseSearchStep, kLongestEclipse);
  for (const TimeSpan& span : search.spans) list.eclipses.push_back({span.begin, span.end});
  return list;
}

}  // namespace morvik
