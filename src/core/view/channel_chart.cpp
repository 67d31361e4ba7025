#include "view/channel_chart.h"

#include "text/number_format.h"

namespace morvik {

namespace {

void SetLabelSpacing(std::int64_t count, ChartModel& chart) {
  // Up to 40 records every row can carry its label; more get one label every k rows.
  chart.labelSpacing = 0;
  if (count > kChannelChartLabelsPerAxis) {
    chart.labelSpacing =
        RoundHalfEven(static_cast<double>(count) / kChannelChartLabelsPerAxis).value_or(1);
  }
}

void AppendRows(int channel, const RecordStore& records, ChartModel& chart) {
  const std::int64_t count = records.RecordCount();
  for (auto r = static_cast<std::int64_t>(chart.rows.size()) + 1; r <= count; ++r) {
    chart.rows.emplace_back(records.Value(r, channel));
    const std::string_view timestamp = records.Timestamp(r);
    // Characters 12 to 19: the time of day.
    chart.labels.emplace_back(
        timestamp.empty()
            ? IntegerText(r)
            : std::string(timestamp.substr(std::min<std::size_t>(11, timestamp.size()), 8)));
  }
}

}  // namespace

void DrawChannelChart(int channel, const RecordStore& records, bool barChart, ChartModel& chart) {
  if (channel < 0 || channel >= kRecordValueCount) return;  // channel 44 has no values to draw
  chart.type = barChart ? ChartType::kBar : ChartType::kLine;
  chart.penWidth = barChart ? 1 : kChannelLinePenWidth;
  ++chart.drawing;
  SetLabelSpacing(records.RecordCount(), chart);
  chart.rows.clear();
  chart.labels.clear();
  chart.rows.reserve(static_cast<std::size_t>(records.RecordCount()));
  chart.labels.reserve(static_cast<std::size_t>(records.RecordCount()));
  AppendRows(channel, records, chart);
}

void ClearChart(ChartModel& chart) {
  ++chart.drawing;
  chart.rows.clear();
  chart.labels.clear();
  chart.labelSpacing = 0;
}

void ExtendChannelChart(int channel, const RecordStore& records, ChartModel& chart) {
  if (channel < 0 || channel >= kRecordValueCount) return;
  SetLabelSpacing(records.RecordCount(), chart);
  AppendRows(channel, records, chart);
}

}  // namespace morvik
