// A chart of the window (ChannelChart, SignalChart) drawn with QCustomPlot from a ChartModel: bars
// or a line, the pen width, one label and one tick every k rows (or labels spaced to fit when k
// is automatic), rows without a value left as gaps, and the legend when the model names one.
//
// When the rows outnumber the pixel columns of the plot, bars are drawn per pixel column (each
// column from the axis to the extremes of its rows) and lines are sampled per pixel column, so a
// chart of 100,000 rows draws as fast as one of a thousand.
#pragma once

#include <qcustomplot.h>

#include <vector>

#include "view/chart_model.h"

namespace morvik::gui {

class ChartView : public QCustomPlot {
  Q_OBJECT

 public:
  enum class Drawing { kEmpty, kBars, kColumnBars, kLine };

  explicit ChartView(QWidget* parent = nullptr);

  // Shows the model; nothing is redrawn when it equals the model shown, and rows appended to the
  // drawing shown are added to it.
  void Show(const ChartModel& model);

  // Keeps a strip of the given width free at the right of the plot (for a control over it).
  void ReserveRightMargin(int pixels);

  // The chart's pen widths (1, 30, 50) as line widths in pixels (1, 2, 3).
  static int PenPixels(int penWidth);

  const ChartModel& Shown() const { return shown_; }
  Drawing CurrentDrawing() const { return drawing_; }
  int CurrentPenPixels() const { return penPixels_; }
  int RowCount() const { return static_cast<int>(shown_.rows.size()); }
  // The rows that carry a tick and a label, and the label of such a row.
  std::vector<int> TickRows() const;
  QString TickLabel(int row) const;
  bool LegendShown() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Rebuild();
  // The model is the drawing shown with rows appended, and they can be added to the graph.
  bool Extends(const ChartModel& model) const;
  void Append(const ChartModel& model);
  void SetValueRange();
  void SetTicks(int rowCount, int plotWidth);

  ChartModel shown_;
  bool anyShown_ = false;
  Drawing drawing_ = Drawing::kEmpty;
  int penPixels_ = 1;
  int builtForWidth_ = -1;
  double low_ = 0;  // the lowest and highest value shown
  double high_ = 0;
  QCPBars* bars_ = nullptr;
  QCPGraph* graph_ = nullptr;
  QSharedPointer<QCPAxisTickerText> ticker_;
};

}  // namespace morvik::gui
