// The limits of the channels: for each, up to four bounds in engineering units and whether every
// change of its value is an alarm. Between the yellow bounds a value is green; beyond a yellow
// bound it is yellow, beyond a red bound red. A value exactly on a bound is inside it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "decoding/channel_table.h"

namespace morvik {

enum class LimitBound : std::uint8_t { kRedLow, kYellowLow, kYellowHigh, kRedHigh };
inline constexpr int kLimitBoundCount = 4;

enum class LimitLevel : std::uint8_t { kGreen, kYellow, kRed };

struct ChannelLimits {
  // By LimitBound; a bound not set leaves that side open. Set bounds never decrease from red low
  // to red high (the limits file refuses a line where they do).
  std::array<std::optional<double>, kLimitBoundCount> bounds;
  bool changed = false;  // every change of the value from one record to the next is an alarm

  const std::optional<double>& Bound(LimitBound bound) const {
    return bounds[static_cast<std::size_t>(bound)];
  }
  bool HasBounds() const {
    for (const auto& bound : bounds) {
      if (bound) return true;
    }
    return false;
  }
  bool Any() const { return changed || HasBounds(); }
  friend bool operator==(const ChannelLimits&, const ChannelLimits&) = default;
};

// Channels 0 to 44; channel 44 has no values, so the limits file never sets it.
using LimitsTable = std::array<ChannelLimits, kChannelCount>;

// The channels with values that have a bound or `changed`, in channel order: the only ones worth
// reading.
std::vector<int> LimitedChannels(const LimitsTable& limits);

// Where a value lies: its level and, outside the green range, the outermost bound it is beyond
// and by how much.
struct LimitCrossing {
  LimitLevel level = LimitLevel::kGreen;
  LimitBound bound = LimitBound::kRedLow;
  double beyond = 0;
};

// A value that is not a number lies nowhere: it is green.
LimitCrossing Classify(const ChannelLimits& limits, double value);

// "red low", "yellow low", "yellow high", "red high"
std::string_view LimitBoundText(LimitBound bound);

}  // namespace morvik
