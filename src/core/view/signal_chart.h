// The signal-strength chart: every sample of SignalSamples (the complete pass), or for each record
// the first sample taken in the same second as the record.
#pragma once

#include "decoding/record_store.h"
#include "signal/signal_samples.h"
#include "view/window_model.h"

namespace morvik {

inline constexpr int kSignalLinePenWidth = 50;
inline constexpr std::int64_t kSignalChartLabelsPerAxis = 50;
inline constexpr std::string_view kSignalLegend = "RF";

void DrawSignalChart(const SignalSamples& samples, const RecordStore& records, SignalView& signal);

}  // namespace morvik
