#include "view/alarm_lines.h"

#include <algorithm>

#include <array>

namespace morvik {

namespace {

constexpr std::size_t kDateLength = 11;  // "YYYY-MM-DD "

std::string WithUnit(std::string text, int channel) {
  const std::string_view unit = kChannelTable[channel].unit;
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

bool IsLow(LimitBound bound) {
  return bound == LimitBound::kRedLow || bound == LimitBound::kYellowLow;
}

}  // namespace

std::string ChannelValueText(int channel, double value, const NumberFormat& format) {
  if (kChannelTable[channel].shown == ChannelShown::kFixed2) return format.Fixed2(value);
  // Rounding fails for a value that is not finite or exceeds 64 bits; such a value is written by
  // AsText instead.
  if (const auto rounded = RoundHalfEven(value)) return IntegerText(*rounded);
  return format.AsText(value);
}

std::string ChannelValueWithUnit(int channel, double value, const NumberFormat& format) {
  return WithUnit(ChannelValueText(channel, value, format), channel);
}

std::string BoundCrossedText(int channel, LimitBound bound, double limit,
                             const NumberFormat& format) {
  // The limit is written with AsText, not in the channel's own form, so a bound of 3.2 reads "3.2"
  // even where values show two decimals.
  return std::string(IsLow(bound) ? "below" : "above") + " the " +
         std::string(LimitBoundText(bound)) + " bound " + WithUnit(format.AsText(limit), channel);
}

std::string ChangedText(int channel, double before, const NumberFormat& format) {
  return "changed from " + ChannelValueWithUnit(channel, before, format);
}

AlarmLine AlarmLineOf(const Alarm& alarm, const NumberFormat& format) {
  AlarmLine line;
  const std::string_view first = alarm.firstTime.View();
  const std::string_view last = alarm.lastTime.View();
  line.time = std::string(first);
  line.records.push_back('#');
  AppendInteger(line.records, alarm.first);
  if (alarm.last != alarm.first) {
    const bool sameDay = first.size() > kDateLength && last.size() > kDateLength &&
                         first.substr(0, kDateLength) == last.substr(0, kDateLength);
    line.time += " to ";
    line.time += sameDay ? last.substr(kDateLength) : last;
    line.records += " to #" + IntegerText(alarm.last);
  }
  if (alarm.levelFrom != alarm.first) {
    // An episode that began yellow and turned red says when it turned.
    const std::string_view from = alarm.levelFromTime.View();
    const bool sameDay = first.size() > kDateLength && from.size() > kDateLength &&
                         first.substr(0, kDateLength) == from.substr(0, kDateLength);
    line.time += " (" + std::string(AlarmLevelText(alarm.level)) + " from " +
                 std::string(sameDay ? from.substr(kDateLength) : from) + ")";
    line.records += " (" + std::string(AlarmLevelText(alarm.level)) + " from #" +
                    IntegerText(alarm.levelFrom) + ")";
  }
  line.channel =
      IntegerText(alarm.channel) + " " + std::string(ChannelNameWithoutPadding(alarm.channel));
  line.level = std::string(AlarmLevelText(alarm.level));
  line.value = ChannelValueWithUnit(alarm.channel, alarm.worst, format);
  line.crossed = alarm.level == AlarmLevel::kChanged
                     ? ChangedText(alarm.channel, alarm.limit, format)
                     : BoundCrossedText(alarm.channel, alarm.bound, alarm.limit, format);
  return line;
}

std::string AlarmSummary(const AlarmList& list, const LimitsTable& limits) {
  if (std::none_of(limits.begin(), limits.end(), [](const ChannelLimits& c) { return c.Any(); }))
    return "no limits set (limits.ini in the program folder)";
  if (list.RecordsTaken() == 0) return "no records to check";
  const std::vector<Alarm>& alarms = list.Alarms();
  if (alarms.empty()) return "no alarms";
  std::array<std::size_t, 3> counts{};  // by AlarmLevel
  for (const Alarm& alarm : alarms) ++counts[static_cast<std::size_t>(alarm.level)];
  std::string text =
      std::to_string(alarms.size()) + (alarms.size() == 1 ? " alarm" : " alarms") + ":";
  const char* separator = " ";
  for (const AlarmLevel level : {AlarmLevel::kRed, AlarmLevel::kYellow, AlarmLevel::kChanged}) {
    const std::size_t count = counts[static_cast<std::size_t>(level)];
    if (count == 0) continue;
    text += separator + std::to_string(count) + " " + std::string(AlarmLevelText(level));
    separator = ", ";
  }
  if (list.NotKept() > 0)
    text += "; " + std::to_string(list.NotKept()) + " more were not kept in the list";
  return text;
}

}  // namespace morvik
