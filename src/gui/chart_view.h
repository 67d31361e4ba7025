// A chart of the window (ChannelChart, SignalChart) drawn with QCustomPlot from a ChartModel: bars
// that stand on zero or on the bottom of the value axis, as the model says, or a line; the pen
// width, one label and one tick every k rows (or labels spaced to fit when k is automatic), a
// label equal to the one shown before it or too near it left out, rows without a value left as
// gaps, the legend when the model names one, and the zone of the row axis' times in its title.
//
// The user reads it: the wheel zooms the row axis around the mouse, a drag pans it and a double
// click shows the whole range again; the value axis fits the values shown. Hovering a row shows
// its number, time and value, a click on a row tells RowClicked, and one row can be marked with a
// thin vertical line. The rows can be spaced by their records' times instead of one per record.
// The bounds of the charted channel are drawn across the chart, and the rows beyond them in the
// colour of their level; the value axis takes in the bounds near the values. The eclipses of the
// model are shaded behind the rows.
#pragma once

#include <qcustomplot.h>

#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/chart_eclipses.h"
#include "gui/chart_limit_marks.h"
#include "gui/chart_series.h"
#include "text/number_format.h"
#include "view/chart_model.h"

namespace morvik::gui {

class ChartView : public QCustomPlot {
  Q_OBJECT

 public:
  using Drawing = ChartSeries::Drawing;

  explicit ChartView(QWidget* parent = nullptr);

  // Shows the model. The view reads it again while it shows it (the labels at the ticks and under
  // the mouse), so the model must live on until the next Show, which follows every change of it.
  // A model of the drawing shown (ChartModel::drawing) is not drawn again; rows appended to it
  // are added, and a zoomed view stays zoomed.
  void Show(const ChartModel& model);

  // Keeps a strip of the given width free at the right of the plot (for a control over it).
  void ReserveRightMargin(int pixels);
  // Spaces the rows by the times of their records, where the model has them.
  void SetTimeAxis(bool on);
  bool TimeAxisShown() const { return keysAreTimes_; }
  void SetNumberFormat(const NumberFormat& format) { format_ = format; }

  // Marks row (from 1) with a thin vertical line; a row that is not in the chart is not marked.
  void MarkRow(std::int64_t row);
  std::int64_t MarkedRow() const;

  void ShowWholeRange();
  bool WholeRangeShown() const;

  // The row (from 1) nearest to the pixel column x of the plot; 0 when there is none.
  std::int64_t RowAt(double x) const;
  double KeyOfRow(std::int64_t row) const;
  // The value drawn for row (from 1); nullopt for a gap or a row that is not in the chart.
  std::optional<double> ValueOfRow(std::int64_t row) const;
  // What the mouse at pos shows: the row's number, time (with its zone) and value; empty when pos
  // is over no row with a value.
  QString HoverText(const QPoint& pos) const;

  // The chart's pen widths (1, 30, 50) as line widths in pixels (1, 2, 3).
  static int PenPixels(int penWidth);

  Drawing CurrentDrawing() const { return series_->LastDrawing(); }
  int CurrentPenPixels() const { return penPixels_; }
  int RowCount() const { return static_cast<int>(series_->Rows().Size()); }
  // The rows shown that carry a tick, and the label shown at such a row.
  std::vector<int> TickRows() const;
  QString TickLabel(int row) const;
  bool LegendShown() const;
  // The zone of the row axis' times, in the axis' title ("time (UTC)"); empty without times.
  QString TimeZoneShown() const;
  const ChartLimitMarks& LimitMarks() const { return *limitMarks_; }
  const ChartEclipses& Eclipses() const { return *eclipses_; }

 signals:
  // The user clicked the chart over row (from 1): once no second click made it a double click.
  void RowClicked(qint64 row);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Rebuild(const ChartModel& model);
  void Append(const ChartModel& model);
  // The widest of the first labels, as far as they were not measured yet.
  void MeasureLabels(const ChartModel& model);
  void ShowTimeZone(const ChartModel& model);
  // The rows' keys: their times on a time axis, else none (one row per record).
  std::span<const double> KeysOf(const ChartModel& model) const;
  bool UsesTimes(const ChartModel& model) const;
  QCPRange WholeRange() const;
  // After every change of the row axis' range: held within the rows, then the value axis and
  // the ticks follow it.
  void RowRangeChanged(const QCPRange& range);
  void FitValues();
  void SetTicks();
  void SetRowTicks();
  void PlaceMarker();
  std::string RowTime(std::size_t row) const;

  const ChartModel* model_ = nullptr;
  std::uint64_t drawing_ = 0;
  ChartType shownType_ = ChartType::kBar;
  int shownPenWidth_ = 1;
  std::string shownLegend_;
  ChartSeries* series_ = nullptr;
  std::unique_ptr<ChartLimitMarks> limitMarks_;
  ChartEclipses* eclipses_ = nullptr;
  QCPItemStraightLine* marker_ = nullptr;
  QCPLayer* markerLayer_ = nullptr;
  std::int64_t markedRow_ = 0;
  QSharedPointer<QCPAxisTickerText> rowTicker_;
  QSharedPointer<QCPAxisTickerDateTime> timeTicker_;
  QString timeZone_;  // of the row axis' times, in its title; empty without times
  NumberFormat format_;
  int penPixels_ = 1;
  int labelWidth_ = 1;  // of the widest of the first labels, with the gap between labels
  std::size_t labelsMeasured_ = 0;
  bool timeAxisWanted_ = false;
  bool keysAreTimes_ = false;
  bool barsOnZero_ = false;
  bool holdingRange_ = false;
  QPoint pressedAt_;
  bool pressed_ = false;
  QTimer clickTimer_;  // a click waits this long for a second one
  std::int64_t clickedRow_ = 0;
};

}  // namespace morvik::gui
