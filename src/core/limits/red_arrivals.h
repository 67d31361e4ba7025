// The values that turned red in the records a live pass just brought, so that an operator who
// looks away is told once for each episode of a channel beyond its limits that reaches red, not
// once per record, nor again while a value near its red bound goes in and out of it.
#pragma once

#include <cstdint>
#include <vector>

#include "decoding/record_store.h"
#include "limits/alarm_list.h"
#include "limits/channel_limits.h"

namespace morvik {

struct RedArrival {
  int channel = 0;
  std::int64_t record = 0;  // where the channel's value reached red
  double value = 0;
  LimitBound bound = LimitBound::kRedLow;  // the red bound it is beyond, and that bound's value
  double limit = 0;
  friend bool operator==(const RedArrival&, const RedArrival&) = default;
};

// The episodes that reached red in the alarm list's last update, the first of each channel, in
// channel order: the records and limits are those the list took.
std::vector<RedArrival> RedArrivals(const AlarmList& alarms, const RecordStore& records,
                                    const LimitsTable& limits);

}  // namespace morvik
