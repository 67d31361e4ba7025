#include "limits/red_arrivals.h"

#include <algorithm>
#include <array>

namespace morvik {

std::vector<RedArrival> RedArrivals(const AlarmList& alarms, const RecordStore& records,
                                    const LimitsTable& limits) {
  std::vector<RedArrival> arrivals;
  std::array<bool, kChannelCount> told{};
  for (const std::size_t index : alarms.ReachedRed()) {
    const Alarm& alarm = alarms.Alarms()[index];
    const auto channel = static_cast<std::size_t>(alarm.channel);
    if (told[channel]) continue;
    told[channel] = true;
    // The value where the episode reached red, and the red bound it crossed there (the alarm
    // keeps its worst value).
    const double value = records.Value(alarm.levelFrom, alarm.channel);
    const LimitCrossing crossing = Classify(limits[channel], value);
    const std::optional<double>& limit = limits[channel].Bound(crossing.bound);
    arrivals.push_back({alarm.channel, alarm.levelFrom, value, crossing.bound, limit.value_or(0)});
  }
  std::sort(arrivals.begin(), arrivals.end(),
            [](const RedArrival& a, const RedArrival& b) { return a.channel < b.channel; });
  return arrivals;
}

}  // namespace morvik
