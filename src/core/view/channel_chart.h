// The chart of the selected channel over all records, one row per record.
#pragma once

#include "decoding/record_store.h"
#include "limits/channel_limits.h"
#include "view/chart_model.h"

namespace morvik {

inline constexpr int kChannelLinePenWidth = 30;
inline constexpr std::int64_t kChannelChartLabelsPerAxis = 40;

// Rebuilds the chart of channel c (0 to 43) from the records; the bar box picks bars or a line.
void DrawChannelChart(int channel, const RecordStore& records, bool barChart, ChartModel& chart);

// A chart without rows or labels.
void ClearChart(ChartModel& chart);

// The rows of records that came since the chart of channel was drawn, added to it: the chart is
// then what DrawChannelChart would draw, at the cost of the new rows only. The chart must hold the
// first records of the store, as DrawChannelChart drew them for channel.
void ExtendChannelChart(int channel, const RecordStore& records, ChartModel& chart);

// The limits of the charted channel: a line for each bound, and the level of every row not
// marked yet (the rows added since the last marking, all of them after a drawing).
void MarkChartLimits(const ChannelLimits& limits, ChartModel& chart);

}  // namespace morvik
