// Signal samples at scale: merging Continuum samples by key, and the record-mode signal chart that
// looks up the sample of every record's second.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "decoding/frame_state.h"
#include "decoding/record_store.h"
#include "signal/signal_samples.h"
#include "view/signal_chart.h"

namespace {

using namespace morvik;

std::string TimeText(std::int64_t second) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-03-%02d %02d:%02d:%02d",
                static_cast<int>(1 + second / 86400 % 28), static_cast<int>(second / 3600 % 24),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

// Every key arrives twice, the second time with a larger level half of the time.
void BM_MergeSamples(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  std::vector<std::string> keys;
  for (std::int64_t i = 0; i < count; ++i) keys.push_back(TimeText(i));
  const NumberFormat format;
  for (auto _ : state) {
    SignalSamples samples;
    for (std::int64_t i = 0; i < count; ++i)
      samples.Merge(keys[static_cast<std::size_t>(i)], "-98.5", format);
    for (std::int64_t i = 0; i < count; ++i) {
      samples.Merge(keys[static_cast<std::size_t>(i)], i % 2 ? "-97.5" : "-99", format);
    }
    benchmark::DoNotOptimize(samples.Size());
  }
  state.SetItemsProcessed(2 * count * state.iterations());
}
BENCHMARK(BM_MergeSamples)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// As many records as samples, every record in a second that has a sample.
void BM_RecordModeSignalChart(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const NumberFormat format;
  SignalSamples samples;
  RecordStore records;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string time = TimeText(i);
    samples.Merge(time, "-101.5", format);
    FrameState frame;
    frame.SetTimestamp(time + " UTC");
    records.Append(frame, 0.0);
  }
  WindowModel window;
  window.signal.completePassBox = false;
  for (auto _ : state) {
    DrawSignalChart(samples, records, window.signal);
    benchmark::DoNotOptimize(window.signal.chart.rows.size());
  }
  state.SetItemsProcessed(count * state.iterations());
}
BENCHMARK(BM_RecordModeSignalChart)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
