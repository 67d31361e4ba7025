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
  // "2026-03-14 10:21:00", an episode "2026-03-14 10:21:00 to 10:24:12", one that turned red
  // after it began "2026-03-14 10:21:00 to 10:24:12 (red from 10:22:30)"
  std::string time;
  std::string records;  // "#12", an episode "#12 to #40", "#12 to #40 (red from #25)"
  std::string channel;  // "9 nice battery"
  std::string level;    // "red", "yellow", "changed"
  std::string value;    // the worst value as the record view shows it, with its unit: "3.12 V"
  std::string crossed;  // "below the red low bound 3.2 V", "changed from 4"
};

AlarmLine AlarmLineOf(const Alarm& alarm, const NumberFormat& format);

// "no alarms", "1 alarm: 1 red", "12 alarms: 2 red, 9 yellow, 1 changed"; a full list adds how
// many more it did not keep. "no limits set (limits.ini in the program folder)" without limits,
// "no records to check" before any record.
std::string AlarmSummary(const AlarmList& list, const LimitsTable& limits);

// "below the yellow low bound 3.3 V", "above the red high bound 45 C"
std::string BoundCrossedText(int channel, LimitBound bound, double limit,
                             const NumberFormat& format);
// "changed from 4"
std::string ChangedText(int channel, double before, const NumberFormat& format);

// A channel's value as the record view writes it: "0.00" or a whole number.
std::string ChannelValueText(int channel, double value, const NumberFormat& format);
// The same with the channel's unit: "3.12 V".
std::string ChannelValueWithUnit(int channel, double value, const NumberFormat& format);

}  // namespace morvik
