// The chart of the selected channel over all records, one row per record.
#pragma once

#include "decoding/record_store.h"
#include "view/chart_model.h"

namespace morvik {

inline constexpr int kChannelLinePenWidth = 30;
inline constexpr std::int64_t kChannelChartLabelsPerAxis = 40;

// Rebuilds the chart of channel c (0 to 43) from the records; the bar box picks bars or a line.
void DrawChannelChart(int channel, const RecordStore& records, bool barChart, ChartModel& chart);

}  // namespace morvik
