// Any bytes as limits.ini: the limits it sets keep their order, leave channel 44 alone, and
// every value lies where its bounds say.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "limits/limits_file.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Outside the green range exactly when strictly beyond the innermost bound of a side.
bool OutsideGreen(const morvik::ChannelLimits& limits, double value) {
  using morvik::LimitBound;
  const auto& low = limits.Bound(LimitBound::kYellowLow) ? limits.Bound(LimitBound::kYellowLow)
                                                         : limits.Bound(LimitBound::kRedLow);
  const auto& high = limits.Bound(LimitBound::kYellowHigh) ? limits.Bound(LimitBound::kYellowHigh)
                                                           : limits.Bound(LimitBound::kRedHigh);
  return (low && value < *low) || (high && value > *high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const morvik::ParsedLimits parsed = morvik::ParseLimits(text);
  Require(!parsed.table[morvik::kRecordValueCount].Any());
  for (const morvik::ChannelLimits& limits : parsed.table) {
    double below = -INFINITY;
    for (const auto& bound : limits.bounds) {
      if (!bound) continue;
      Require(std::isfinite(*bound) && *bound >= below);
      below = *bound;
    }
    // Every bound, and the values just beside it, classified against the channel's limits.
    for (const auto& bound : limits.bounds) {
      if (!bound) continue;
      for (const double value :
           {*bound, std::nextafter(*bound, -INFINITY), std::nextafter(*bound, INFINITY)}) {
        const morvik::LimitCrossing crossing = morvik::Classify(limits, value);
        Require((crossing.level != morvik::LimitLevel::kGreen) == OutsideGreen(limits, value));
        Require(crossing.level == morvik::LimitLevel::kGreen || crossing.beyond > 0);
      }
    }
  }
  for (const morvik::LimitsProblem& problem : parsed.problems) {
    Require(problem.line >= 1 && !problem.why.empty());
  }
  return 0;
}
