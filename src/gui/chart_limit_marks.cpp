#include "gui/chart_limit_marks.h"

#include <algorithm>
#include <cmath>

#include "gui/qt_text.h"

namespace morvik::gui {

namespace {

// The bars of the marked rows: a lighter fill under an edge in the colour of the level, as the
// chart's own bars are drawn.
const QColor kYellowFill(232, 150, 30);
const QColor kRedFill(230, 50, 50);
constexpr int kYellowLinePixels = 1;
constexpr int kRedLinePixels = 2;
// A marked row alone between unmarked ones is a dot of the line: wider than the line, or it would
// hide in it.
constexpr int kMarkedDotGrowth = 2;

bool AnyAt(std::span<const LimitLevel> levels, LimitLevel level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

QColor ChartLimitMarks::Colour(LimitLevel level) {
  return ToQColor(level == LimitLevel::kRed ? kRedValueText : kAmberValueText);
}

ChartLimitMarks::ChartLimitMarks(QCustomPlot& plot, const ChartSeries& rows) : plot_(plot) {
  for (const LimitLevel level : {LimitLevel::kYellow, LimitLevel::kRed}) {
    auto* series = new ChartSeries(rows.keyAxis(), rows.valueAxis());
    series->setPen(QPen(Colour(level), 1));
    series->setBrush(level == LimitLevel::kRed ? kRedFill : kYellowFill);
    series->DrawColumnsLike(&rows);
    series->removeFromLegend();
    (level == LimitLevel::kRed ? redRows_ : yellowRows_) = series;
  }
}

ChartSeries& ChartLimitMarks::SeriesOf(LimitLevel level) const {
  return level == LimitLevel::kRed ? *redRows_ : *yellowRows_;
}

bool ChartLimitMarks::ShowLines(const std::vector<ChartLimitLine>& lines) {
  if (lines == lines_) return false;
  lines_ = lines;
  for (QCPItemStraightLine* item : lineItems_) plot_.removeItem(item);
  lineItems_.clear();
  for (const ChartLimitLine& line : lines_) {
    auto* item = new QCPItemStraightLine(&plot_);
    const bool red = line.level == LimitLevel::kRed;
    item->setPen(QPen(Colour(line.level), red ? kRedLinePixels : kYellowLinePixels, Qt::DashLine));
    item->setAntialiased(false);
    // Across the whole plot at the bound's value, whatever part of the rows is shown.
    for (QCPItemPosition* end : {item->point1, item->point2}) {
      end->setTypeX(QCPItemPosition::ptAxisRectRatio);
      end->setTypeY(QCPItemPosition::ptPlotCoords);
    }
    item->point1->setCoords(0, line.value);
    item->point2->setCoords(1, line.value);
    lineItems_.push_back(item);
  }
  return true;
}

void ChartLimitMarks::MarkRows(std::span<const std::optional<double>> rows,
                               std::span<const LimitLevel> levels, std::span<const double> keys,
                               std::size_t from) {
  const bool marked = !levels.empty() && levels.size() == rows.size();
  for (const LimitLevel level : {LimitLevel::kYellow, LimitLevel::kRed}) {
    ChartRows& shown = SeriesOf(level).Rows();
    // A series without a row of its level stays empty: a channel that never leaves its green
    // range costs nothing.
    if (!marked || (from == 0 && !AnyAt(levels, level))) {
      shown.Assign({}, {});
      continue;
    }
    if (from > 0 && shown.Size() == from) {
      shown.AssignAtLevel(rows, levels, level, keys, from);
    } else if (from == 0 || AnyAt(levels.subspan(std::min(from, levels.size())), level)) {
      shown.AssignAtLevel(rows, levels, level, keys);
    }
  }
}

void ChartLimitMarks::DrawLike(bool bars, bool barsOnZero, int penPixels, double joinDistance) {
  for (ChartSeries* series : {yellowRows_, redRows_}) {
    series->SetBars(bars);
    series->SetBarsOnZero(barsOnZero);
    series->SetPenPixels(penPixels + (bars ? 0 : kMarkedDotGrowth));
    series->SetJoinDistance(joinDistance);
  }
}

std::optional<double> ChartLimitMarks::MarkedValue(LimitLevel level, std::int64_t row) const {
  if (level == LimitLevel::kGreen) return std::nullopt;
  const ChartRows& shown = SeriesOf(level).Rows();
  if (row < 1 || static_cast<std::size_t>(row) > shown.Size()) return std::nullopt;
  const double value = shown.Value(static_cast<std::size_t>(row - 1));
  if (std::isnan(value)) return std::nullopt;
  return value;
}

std::pair<double, double> ChartLimitMarks::WithBoundsNear(double low, double high,
                                                          double reach) const {
  const double lowest = low - reach;
  const double highest = high + reach;
  for (const ChartLimitLine& line : lines_) {
    if (line.value < lowest || line.value > highest) continue;
    low = std::min(low, line.value);
    high = std::max(high, line.value);
  }
  return {low, high};
}

}  // namespace morvik::gui
