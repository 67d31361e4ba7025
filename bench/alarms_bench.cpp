// The alarm list of a year of records (a million), once per load and per live record, and the
// marks of the record view and the chart by the limits.
#include <benchmark/benchmark.h>

#include <cmath>

#include "limits/alarm_list.h"
#include "limits/limits_file.h"
#include "support/record_builder.h"
#include "view/channel_chart.h"
#include "view/record_view.h"

namespace {

using namespace morvik;
using testing::TelemetryFrame;

constexpr std::int64_t kYear = 1'000'000;

// A year of telemetry as the satellite sends it: a battery that sags in eclipse, a CPU that warms
// in the sun, a heap that wanders, a reset now and then.
RecordStore YearOfRecords(std::int64_t count) {
  RecordStore records;
  FrameState frame;
  frame.SetTimestamp("2026-03-14 10:21:07");
  for (std::int64_t r = 0; r < count; ++r) {
    const double orbit = std::sin(static_cast<double>(r) * 2 * M_PI / 5400);
    TelemetryFrame telemetry;
    telemetry.Raw(2, r / 200'000)
        .Raw(5, 48'000 + (r * 7919) % 600)
        .Raw(9, static_cast<std::int64_t>(7600 + 500 * orbit))
        .Raw(10, static_cast<std::int64_t>(7650 + 500 * orbit))
        .Raw(12, 3300)
        .Raw(14, 855)
        .Raw(16, static_cast<std::int64_t>(2000 + 900 * orbit))
        .Raw(17, static_cast<std::int64_t>(1900 + 300 * orbit))
        .Raw(22, static_cast<std::int64_t>(28'000 * orbit));
    frame.TakeAx25Frame(telemetry.Ax25());
    records.Append(frame, 90 + 90 * orbit);
  }
  return records;
}

const RecordStore& Year() {
  static const RecordStore records = YearOfRecords(kYear);
  return records;
}

// Limits as a user writes them for ten channels: a few thousand episodes in a year.
LimitsTable UsualLimits() {
  return ParseLimits(
             "nice battery = 6.6, 7.2, 8.3, 8.45\n"
             "raw battery = 6.6, 7.2, 8.3, 8.45\n"
             "PCM 3v3 voltage = 3.1, 3.2, 3.4, 3.5\n"
             "CPU temp = -20, -10, 28, 29\n"
             "mirror cell temp = -10, 0, 30, 40\n"
             "free heap bytes = 16384, 32768, ,\n"
             "calc. mag. field F = , 100, 2700, 2800\n"
             "heading = , 5, , \n"
             "changed = reset count\n"
             "changed = current state\n")
      .table;
}

// Every channel bounded, and every change of each an alarm: far more alarms than any user wants,
// up to the most the list keeps.
LimitsTable EveryChannelLimited() {
  LimitsTable limits;
  for (int c = 0; c < kRecordValueCount; ++c) {
    limits[c].bounds = {-1, 0, 1, 2};
    limits[c].changed = true;
  }
  return limits;
}

void BM_AlarmsOfAYear(benchmark::State& state, LimitsTable (*limitsOf)()) {
  const RecordStore& records = Year();
  const LimitsTable limits = limitsOf();
  std::size_t alarms = 0;
  for (auto _ : state) {
    AlarmList list;
    list.Update(records, limits);
    alarms = list.Alarms().size();
  }
  state.counters["records"] = static_cast<double>(records.RecordCount());
  state.counters["alarms"] = static_cast<double>(alarms);
}
BENCHMARK_CAPTURE(BM_AlarmsOfAYear, usual_limits, UsualLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AlarmsOfAYear, every_channel, EveryChannelLimited)
    ->Unit(benchmark::kMillisecond);

// A live record after a year of them: only the new record is taken.
void BM_AlarmsOfALiveRecord(benchmark::State& state) {
  RecordStore records = YearOfRecords(kYear);
  const LimitsTable limits = UsualLimits();
  AlarmList list;
  list.Update(records, limits);
  FrameState frame;
  frame.SetTimestamp("2026-03-14 10:21:07");
  frame.TakeAx25Frame(TelemetryFrame().Raw(16, 3500).Ax25());
  for (auto _ : state) {
    state.PauseTiming();
    records.Append(frame, 0);
    state.ResumeTiming();
    list.Update(records, limits);
  }
}
BENCHMARK(BM_AlarmsOfALiveRecord)->Unit(benchmark::kMicrosecond);

// The record view: a record shown, without and with its values marked by the limits.
void BM_ShowRecord(benchmark::State& state) {
  const RecordStore& records = Year();
  const LimitsTable limits = UsualLimits();
  const NumberFormat format;
  WindowModel window;
  const bool marked = state.range(0) != 0;
  std::int64_t n = 1;
  for (auto _ : state) {
    ShowRecord(n, records, format, window.channels, window.record);
    if (marked) MarkRecordValues(n, records, limits, format, window.channels);
    n = n % kYear + 1;
  }
  state.SetLabel(marked ? "marked by limits" : "plain");
}
BENCHMARK(BM_ShowRecord)->Arg(0)->Arg(1);

// The chart of a channel over a year, with its rows marked by the limits.
void BM_MarkChartOfAYear(benchmark::State& state) {
  const RecordStore& records = Year();
  const LimitsTable limits = UsualLimits();
  ChartModel chart;
  DrawChannelChart(16, records, true, chart);
  for (auto _ : state) {
    chart.rowLevels.clear();
    MarkChartLimits(limits[16], chart);
  }
}
BENCHMARK(BM_MarkChartOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace
