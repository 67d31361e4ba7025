// The eclipses of a chart's model shaded behind its rows: a light band over the plot's height
// from each eclipse's entry to its exit on a time axis, or over the rows whose records were in
// the Earth's shadow on a row axis. The bands shown are drawn at most once per pixel column
// (bands that meet are joined), so a year of eclipses costs no more than the plot's width.
#pragma once

#include <qcustomplot.h>

#include <utility>
#include <vector>

#include "view/chart_model.h"

namespace morvik::gui {

class ChartEclipses : public QCPLayerable {
 public:
  static const QColor kShade;

  // Drawn on layer, behind the rows, clipped to the key axis' plot.
  ChartEclipses(QCustomPlot& plot, QCPAxis& keyAxis, QCPLayer& layer);

  // The spans of the model, on a time axis or one row per record.
  void Show(const ChartModel& model, bool keysAreTimes);
  // The spans shaded, as keys of the row axis, in order.
  const std::vector<std::pair<double, double>>& Spans() const { return spans_; }
  // The bands the part of the row axis shown gets, as pixel columns from and to of the plot.
  std::vector<std::pair<int, int>> Bands() const;

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
  void draw(QCPPainter* painter) override;
  QRect clipRect() const override;

 private:
  QCPAxis& keyAxis_;
  std::vector<std::pair<double, double>> spans_;
};

}  // namespace morvik::gui
