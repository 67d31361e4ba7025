// The limits of the charted channel over its rows: a dashed line across the plot at each bound,
// amber for a yellow bound and red for a red one, and the rows beyond a bound drawn again over the
// chart's own series in the colour of their level, per row or per pixel column as that series
// draws, so that a year of rows costs no more than the series itself.
#pragma once

#include <qcustomplot.h>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "gui/chart_series.h"
#include "view/chart_model.h"

namespace morvik::gui {

class ChartLimitMarks {
 public:
  // The marks lie over rows, the chart's own series, on its axes.
  ChartLimitMarks(QCustomPlot& plot, const ChartSeries& rows);

  // The lines of these bounds; false when they are the ones shown already.
  bool ShowLines(const std::vector<ChartLimitLine>& lines);
  const std::vector<ChartLimitLine>& Lines() const { return lines_; }

  // Marks the rows from index from on by their levels, after the rows marked before; levels
  // empty (or not one per row): no row is marked.
  void MarkRows(std::span<const std::optional<double>> rows, std::span<const LimitLevel> levels,
                std::span<const double> keys, std::size_t from = 0);
  // As the chart's own series draws its rows.
  void DrawLike(bool bars, bool barsOnZero, int penPixels, double joinDistance);

  // The value marked at row (from 1) in the colour of level; nullopt where none is.
  std::optional<double> MarkedValue(LimitLevel level, std::int64_t row) const;

  // [low, high] widened to take in the bounds that lie within reach of it: a bound the values
  // come near is seen, one far from them does not squeeze them.
  std::pair<double, double> WithBoundsNear(double low, double high, double reach) const;

  static QColor Colour(LimitLevel level);

 private:
  ChartSeries& SeriesOf(LimitLevel level) const;

  QCustomPlot& plot_;
  ChartSeries* yellowRows_ = nullptr;
  ChartSeries* redRows_ = nullptr;
  std::vector<ChartLimitLine> lines_;
  std::vector<QCPItemStraightLine*> lineItems_;
};

}  // namespace morvik::gui
