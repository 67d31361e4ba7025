/*
 * Places a value against a channel's bounds: one helper, told the side, measures how far the value
 * lies past them, and the classification asks it for the low side, then the high one. The channels
 * worth checking are picked separately.
 */
#include "limits/channel_limits.h"

namespace morvik {

namespace {

struct Side {
  LimitBound red;
  LimitBound yellow;
  bool low;
};

constexpr Side kLow{LimitBound::kRedLow, LimitBound::kYellowLow, true};
constexpr Side kHigh{LimitBound::kRedHigh, LimitBound::kYellowHigh, false};

std::optional<LimitCrossing> Beyond(const ChannelLimits& limits, double value, const Side& side) {
  // Red comes first, as a value past it is past yellow too: with red low 0 and yellow low 10, -3
  // is red by 3 and 4 is yellow by 6.
  for (const LimitBound bound : {side.red, side.yellow}) {
    const std::optional<double>& at = limits.Bound(bound);
    if (!at) continue;
    const double beyond = side.low ? *at - value : value - *at;
    // A value on the bound gives 0, and one that is not a number fails the comparison, so neither
    // is beyond.
    if (beyond > 0) {
      return LimitCrossing{bound == side.red ? LimitLevel::kRed : LimitLevel::kYellow, bound,
                           beyond};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> LimitedChannels(const LimitsTable& limits) {
  std::vector<int> limited;
  for (int c = 0; c < kRecordValueCount; ++c) {
    if (limits[c].Any()) limited.push_back(c);
  }
  return limited;
}

LimitCrossing Classify(const ChannelLimits& limits, double value) {
  if (const auto low = Beyond(limits, value, kLow)) return *low;
  if (const auto high = Beyond(limits, value, kHigh)) return *high;
  return {};
}

std::string_view LimitBoundText(LimitBound bound) {
  switch (bound) {
    case LimitBound::kRedLow:
      return "red low";
    case LimitBound::kYellowLow:
      return "yellow low";
    case LimitBound::kYellowHigh:
      return "yellow high";
    case LimitBound::kRedHigh:
      return "red high";
  }
  return {};
}

}  // namespace morvik
