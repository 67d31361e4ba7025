#include "orbit/passes.h"

#include "orbit/span_search.h"

namespace morvik {

namespace {

// No near-Earth orbit keeps a station in view for a day.
constexpr double kLongestPass = 86400;

}  // namespace

PassList FindPasses(const Sgp4& sgp4, const StationHorizon& station, double from, double to) {
  PassList list;
  const auto look = [&](double time) -> std::optional<LookAngles> {
    const Propagated state = sgp4.At(time);
    if (const auto* error = std::get_if<PropagationError>(&state)) {
      if (!list.stopped) list.stopped = PropagationStop{time, *error};
      return std::nullopt;
    }
    return station.Look(EarthFixedOf(std::get<TemeState>(state), GreenwichSiderealAngle(time)));
  };
  const SmoothValue elevation = [&](double time) -> std::optional<double> {
    const std::optional<LookAngles> angles = look(time);
    if (!angles) return std::nullopt;
    return angles->elevation;
  };
  const SpanSearch search = PositiveSpans(elevation, from, to, kPassSearchStep, kLongestPass);
  for (const TimeSpan& span : search.spans) {
    const auto highest = Maximum(elevation, span.begin, span.end);
    const std::optional<LookAngles> rise = look(span.begin);
    const std::optional<LookAngles> set = look(span.end);
    if (!highest || !rise || !set) break;
    list.passes.push_back(
        {span.begin, highest->first, span.end, highest->second, rise->azimuth, set->azimuth});
  }
  return list;
}

}  // namespace morvik
