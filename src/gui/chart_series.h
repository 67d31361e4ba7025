// The one series of a chart, drawn from its rows for the part of the row axis shown: bars that
// stand on zero or on the bottom of the value axis, or a line. Where the rows shown outnumber the
// pixel columns, every pixel column is drawn once from the rows it holds (a bar to their value
// farthest from where bars stand, a line over their extremes), so the picture is clean and the
// cost does not grow with the rows.
#pragma once

#include <qcustomplot.h>

#include <optional>
#include <vector>

#include "gui/chart_rows.h"

namespace morvik::gui {

class ChartSeries : public QCPAbstractPlottable {
 public:
  enum class Drawing { kEmpty, kBars, kColumnBars, kLine, kColumnLine };

  ChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

  ChartRows& Rows() { return rows_; }
  const ChartRows& Rows() const { return rows_; }
  void SetBars(bool bars) { bars_ = bars; }
  // Bars stand on zero, or on the bottom of the value axis.
  void SetBarsOnZero(bool onZero) { barsOnZero_ = onZero; }
  void SetPenPixels(int pixels) { penPixels_ = pixels; }
  // Rows of a line further apart on the row axis are not joined.
  void SetJoinDistance(double keys) { joinDistance_ = keys; }
  // What the last drawing drew.
  Drawing LastDrawing() const { return lastDrawing_; }
  bool DrewColumns() const {
    return lastDrawing_ == Drawing::kColumnBars || lastDrawing_ == Drawing::kColumnLine;
  }
  // Draws per row or per pixel column as leader, drawn before it, did: a series that marks some
  // of leader's rows lies exactly over them, and a marked line runs halfway to the leader's rows
  // beside it.
  void DrawColumnsLike(const ChartSeries* leader) { leader_ = leader; }

  double selectTest(const QPointF& pos, bool onlySelectable,
                    QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  // The rows shown one by one, in the order of their keys.
  std::vector<std::size_t> RowsShown(double lower, double upper) const;
  void DrawBars(QCPPainter* painter, const std::vector<std::size_t>& shown) const;
  void DrawColumnBars(QCPPainter* painter) const;
  void DrawLine(QCPPainter* painter, const std::vector<std::size_t>& shown) const;
  void DrawColumnLine(QCPPainter* painter) const;
  bool Joined(double fromKey, double toKey) const { return toKey - fromKey <= joinDistance_; }
  // The pixel row bars stand on.
  int BarBase() const;
  // Halfway from row to the leader's row neighbour, where a marked line ends; none where the
  // leader has no value there or does not join the two.
  std::optional<QPointF> HalfwayTo(std::size_t row, std::size_t neighbour) const;

  ChartRows rows_;
  bool bars_ = true;
  bool barsOnZero_ = false;
  int penPixels_ = 1;
  double joinDistance_ = INFINITY;
  Drawing lastDrawing_ = Drawing::kEmpty;
  const ChartSeries* leader_ = nullptr;
  std::vector<ChartColumn> columns_;  // of the last drawing
  int left_ = 0;                      // the pixel of the first column
};

}  // namespace morvik::gui
