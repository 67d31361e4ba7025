// Drawing the charts of the window with up to a year of records (900,000 rows): a replot of bars
// and of a line, and the whole redraw of a new chart (rebuilding its data, then the replot), in
// the size of the channel chart; also a replot zoomed to a tenth of the rows. The rows are those
// of a telemetry channel that changes from record to record (a ramp over 500 records with noise),
// whose every pixel column spans most of the values: the line's hardest case. The same with the
// channel's limits drawn: two bounds, and the rows beyond them marked yellow or red. Runs on the
// offscreen platform, so no display is needed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "gui/chart_view.h"
#include "gui/window_style.h"

namespace {

using morvik::ChartModel;
using morvik::ChartType;
using morvik::LimitLevel;
using morvik::gui::ChartView;

ChartModel Pass(ChartType type, int penWidth, std::int64_t rows, double shift) {
  ChartModel model;
  model.type = type;
  model.penWidth = penWidth;
  model.rows.reserve(static_cast<std::size_t>(rows));
  model.labels.reserve(static_cast<std::size_t>(rows));
  for (std::int64_t r = 0; r < rows; ++r) {
    const double t = static_cast<double>(r);
    model.rows.emplace_back(std::fmod(t, 500.0) * 0.4 + 40.0 * std::sin(t * 0.7 + shift));
    char label[16];
    std::snprintf(label, sizeof label, "%02d:%02d:%02d", static_cast<int>(r / 3600 % 24),
                  static_cast<int>(r / 60 % 60), static_cast<int>(r % 60));
    model.labels.emplace_back(label);
  }
  model.labelSpacing = std::max<std::int64_t>(1, rows / 40);
  return model;
}

// The pass with a yellow high bound at 150 and a red one at 190, its rows marked by them.
ChartModel WithLimits(ChartModel model) {
  constexpr double kYellowHigh = 150;
  constexpr double kRedHigh = 190;
  model.limitLines = {{kYellowHigh, LimitLevel::kYellow}, {kRedHigh, LimitLevel::kRed}};
  model.rowLevels.reserve(model.rows.size());
  for (const auto& row : model.rows) {
    model.rowLevels.push_back(*row > kRedHigh      ? LimitLevel::kRed
                              : *row > kYellowHigh ? LimitLevel::kYellow
                                                   : LimitLevel::kGreen);
  }
  return model;
}

// The channel chart's plot inside its group.
void Size(ChartView& view) {
  view.resize(719, 257);
  view.show();
}

void Replot(benchmark::State& state, ChartType type, int penWidth, bool zoomed = false,
            bool limits = false) {
  ChartView view;
  Size(view);
  const ChartModel pass = Pass(type, penWidth, state.range(0), 0);
  const ChartModel model = limits ? WithLimits(pass) : pass;
  view.Show(model);
  if (zoomed) view.xAxis->setRange(state.range(0) * 0.45, state.range(0) * 0.55);
  for (auto _ : state) view.replot(QCustomPlot::rpImmediateRefresh);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReplotBars(benchmark::State& state) {
  Replot(state, ChartType::kBar, 1);
}
void BM_ReplotLine(benchmark::State& state) {
  Replot(state, ChartType::kLine, 30);
}
void BM_ReplotZoomedBars(benchmark::State& state) {
  Replot(state, ChartType::kBar, 1, true);
}
void BM_ReplotZoomedLine(benchmark::State& state) {
  Replot(state, ChartType::kLine, 30, true);
}
void BM_ReplotBarsWithLimits(benchmark::State& state) {
  Replot(state, ChartType::kBar, 1, false, true);
}
void BM_ReplotLineWithLimits(benchmark::State& state) {
  Replot(state, ChartType::kLine, 30, false, true);
}

// A new chart each time, as after a click on a channel: data rebuilt, then drawn.
void Redraw(benchmark::State& state, ChartType type, int penWidth, bool limits = false) {
  ChartView view;
  Size(view);
  ChartModel charts[2] = {Pass(type, penWidth, state.range(0), 0),
                          Pass(type, penWidth, state.range(0), 1)};
  if (limits) {
    for (ChartModel& chart : charts) chart = WithLimits(std::move(chart));
  }
  charts[0].drawing = 1;
  charts[1].drawing = 2;
  int next = 0;
  for (auto _ : state) {
    view.Show(charts[next]);
    view.replot(QCustomPlot::rpImmediateRefresh);
    next ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RedrawBars(benchmark::State& state) {
  Redraw(state, ChartType::kBar, 1);
}
void BM_RedrawLine(benchmark::State& state) {
  Redraw(state, ChartType::kLine, 30);
}
void BM_RedrawBarsWithLimits(benchmark::State& state) {
  Redraw(state, ChartType::kBar, 1, true);
}

BENCHMARK(BM_ReplotBars)->Arg(300)->Arg(100000)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotLine)->Arg(300)->Arg(100000)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotZoomedBars)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotZoomedLine)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawBars)->Arg(100000)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawLine)->Arg(100000)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotBarsWithLimits)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotLineWithLimits)->Arg(900000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawBarsWithLimits)->Arg(900000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  morvik::gui::ApplyWindowStyle(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
