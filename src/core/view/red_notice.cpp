#include "view/red_notice.h"

#include "text/time_text.h"
#include "view/alarm_lines.h"

namespace morvik {

std::string RedValuesSummary(const std::vector<RedArrival>& arrivals) {
  std::string summary = arrivals.size() == 1 ? "Red value: " : "Red values: ";
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    if (i > 0) summary += ", ";
    summary += ChannelNameWithoutPadding(arrivals[i].channel);
  }
  return summary;
}

std::string RedValuesBody(const std::vector<RedArrival>& arrivals, const RecordStore& records,
                          const NumberFormat& format) {
  std::string body;
  for (const RedArrival& arrival : arrivals) {
    if (!body.empty()) body += '\n';
    const int channel = arrival.channel;
    body += ChannelNameWithoutPadding(channel);
    body += ' ';
    body += ChannelValueWithUnit(channel, arrival.value, format);
    const std::string_view time = records.Timestamp(arrival.record);
    if (time.empty()) {
      body += " in record #" + IntegerText(arrival.record);
    } else {
      body += " at ";
      body += time;
      const std::string_view zone = TimeZoneNote(time);
      if (!zone.empty()) {
        body += ' ';
        body += zone;
      }
      body += " (#" + IntegerText(arrival.record) + ")";
    }
    body += ": " + BoundCrossedText(channel, arrival.bound, arrival.limit, format);
  }
  return body;
}

}  // namespace morvik
