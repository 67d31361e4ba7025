// The chart of the selected channel over all records, one row per record.
#pragma once

#include "decoding/record_store.h"
#include "limits/channel_limits.h"
#include "orbit/orbit_track.h"
#include "view/chart_model.h"

namespace morvik {

inline constexpr int kChannelLinePenWidth = 30;
inline constexpr std::int64_t kChannelChartLabelsPerAxis = 40;

// Whether channel c has values to chart: 0 to 43, and 44 while the orbit track is active.
bool ChannelCharted(int channel, const OrbitTrack* orbit);

// Rebuilds the chart of channel c from the records; the bar box picks bars or a line. While the
// orbit track is active, channels 42 to 44 are its values (orbit_channels.h) and its eclipses are
// shaded behind the rows. A channel that has no values to chart leaves the chart as it is.
void DrawChannelChart(int channel, const RecordStore& records, bool barChart, ChartModel& chart,
                      const OrbitTrack* orbit = nullptr);

// A chart without rows or labels.
void ClearChart(ChartModel& chart);

// The rows of records that came since the chart of channel was drawn, added to it: the chart is
// then what DrawChannelChart would draw, at the cost of the new rows only. The chart must hold the
// first records of the store, as DrawChannelChart drew them for channel.
void ExtendChannelChart(int channel, const RecordStore& records, ChartModel& chart,
                        const OrbitTrack* orbit = nullptr);

// The limits of the charted channel: a line for each bound, and the level of every row not
// marked yet (the rows added since the last marking, all of them after a drawing).
void MarkChartLimits(const ChannelLimits& limits, ChartModel& chart);

}  // namespace morvik
