#include "view/signal_chart.h"

#include <algorithm>

#include "text/time_text.h"

namespace morvik {

namespace {

// Characters 12 to 16: hours and minutes of a time text.
std::string HoursAndMinutes(std::string_view text) {
  // A text shorter than 11 characters gives an empty label, where a fixed start would make substr
  // throw.
  return std::string(text.substr(std::min<std::size_t>(11, text.size()), 5));
}

void DrawCompletePass(const SignalSamples& samples, int offset, ChartModel& chart) {
  // For example, 120 samples give 120 / 50 = 2.4, rounded to a label every 2 rows.
  const auto count = static_cast<std::int64_t>(samples.Size());
  // One label every k rows; fewer than 26 samples would give k = 0, so every row is labelled.
  chart.labelSpacing = std::max<std::int64_t>(
      1, RoundHalfEven(static_cast<double>(count) / kSignalChartLabelsPerAxis).value_or(1));
  for (std::size_t i = 0; i < samples.Size(); ++i) {
    chart.rows.emplace_back(samples.Level(i) + offset);
    chart.labels.push_back(HoursAndMinutes(samples.TimeOf(i)));
  }
}

void DrawRecordMode(const SignalSamples& samples, const RecordStore& records, int offset,
                    ChartModel& chart) {
  chart.labelSpacing = 0;
  std::size_t near = 0;
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    const std::string_view timestamp = records.Timestamp(r);
    const auto match = samples.FirstOfTime(timestamp, near);
    if (!match) {
      // The empty row keeps the chart in step with the records: row r - 1 belongs to record r.
      chart.rows.emplace_back(std::nullopt);
    } else {
      chart.rows.emplace_back(samples.Level(*match) + offset);
      near = *match + 1;
    }
    chart.labels.push_back(HoursAndMinutes(timestamp));
  }
}

}  // namespace

void DrawSignalChart(const SignalSamples& samples, const RecordStore& records, SignalView& signal) {
  ChartModel& chart = signal.chart;
  chart.type = signal.barBox ? ChartType::kBar : ChartType::kLine;
  chart.penWidth = signal.barBox ? 1 : kSignalLinePenWidth;
  chart.legend = std::string(kSignalLegend);
  ++chart.drawing;
  chart.rows.clear();
  chart.labels.clear();
  if (signal.completePassBox) {
    DrawCompletePass(samples, signal.offset, chart);
  } else {
    DrawRecordMode(samples, records, signal.offset, chart);
  }
  // The samples' times and the records' are UTC, and every label not empty is one of them.
  const bool timed = std::any_of(chart.labels.begin(), chart.labels.end(),
                                 [](const std::string& label) { return !label.empty(); });
  chart.labelTimeZone = timed ? std::string(kRecordTimeZone) : std::string();
}

}  // namespace morvik
