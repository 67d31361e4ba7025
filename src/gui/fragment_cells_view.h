// The chosen file's fragments as a picture: one cell per fragment, present green and missing red
// as in FragmentMap, and a cell with a "+" for all the fragments whose numbers cannot arrive. The
// cells are as large as the view lets them be; hovering a cell shows its tip (its fragment and
// bytes), and a click on a missing cell tells it.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "view/preview_source.h"

namespace morvik::gui {

class FragmentCellsView : public QWidget {
  Q_OBJECT

 public:
  explicit FragmentCellsView(QWidget* parent = nullptr);

  // The cells as the preview's source gives them, in order.
  void ShowCells(std::vector<FragmentCell> cells);

  int CellCount() const;
  // The cell's place in the view; the cells fill the view's rows from the top left.
  QRect CellRect(int cell) const;
  std::optional<int> CellAt(QPoint point) const;
  // "fragment 5, bytes 960-1151, missing", as the FragmentMap's tips say it.
  QString CellTip(int cell) const;
  bool CellPresent(int cell) const;

 signals:
  // A click on a missing cell, with its tip.
  void MissingCellClicked(const QString& tip);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int CellSize() const;
  int Columns() const;

  std::vector<FragmentCell> cells_;
};

}  // namespace morvik::gui
