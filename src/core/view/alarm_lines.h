// The texts of the alarm list, of a ValueBox's tooltip and of the chart's marks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "limits/alarm_list.h"
#include "limits/channel_limits.h"
#include "text/number_format.h"

namespace morvik {

// An alarm as a row of the alarm list.
struct AlarmLine {
  std::string time;     // "2026-03-14 10:21:00", an episode "2026-03-14 10:21:00 to 10:24:12"
  std::string records;  // "#12", an episode "#12 to #40"
  std::string channel;  // "9 nice battery"
  std::string level;    // "red", "yellow", "changed"
  std::string value;    // the worst value as the record view shows it, with its unit: "3.12 V"
  std::string crossed;  // "below the red low bound 3.2 V", "changed from 4"
};

AlarmLine AlarmLineOf(const Alarm& alarm, const NumberFormat& format);

// "no alarms", "1 alarm: 1 red", "12 alarms: 2 red, 9 yellow, 1 changed"; a full list adds how
// many more it did not keep.
std::string AlarmSummary(const AlarmList& list);

// "below the yellow low bound 3.3 V", "above the red high bound 45 C"
std::string BoundCrossedText(int channel, LimitBound bound, double limit,
                             const NumberFormat& format);
// "changed from 4"
std::string ChangedText(int channel, double before, const NumberFormat& format);

// A channel's value as the record view writes it: "0.00" or a whole number.
std::string ChannelValueText(int channel, double value, const NumberFormat& format);

}  // namespace morvik
