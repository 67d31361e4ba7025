/*
 * Draws fragments as a grid of square cells and turns pointer positions back into cells. No layout
 * is stored: size, columns and rectangles are worked out from the view's size and the cell count
 * on each call, so painting, tips and clicks agree after a resize. CellRect and CellAt must stay
 * inverse to each other.
 */
#include "gui/fragment_cells_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "gui/fragment_map_view.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kLargestCell = 16;
constexpr int kSmallestCell = 3;

}  // namespace

FragmentCellsView::FragmentCellsView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
}

void FragmentCellsView::ShowCells(std::vector<FragmentCell> cells) {
  cells_ = std::move(cells);
  update();
}

int FragmentCellsView::CellCount() const {
  return static_cast<int>(cells_.size());
}

int FragmentCellsView::CellSize() const {
  // The largest cells that let every cell fit the view.
  const int cells = std::max(1, CellCount());
  // Tries 16 pixels down to 4 and takes the first size whose rows, rounded up, fit the height. For
  // 100 cells in 100 by 50, size 7 gives 14 columns and 8 rows, 56 high and too tall; size 6 gives
  // 16 columns and 7 rows, 42 high. The least size is used even if the cells then overflow.
  for (int size = kLargestCell; size > kSmallestCell; --size) {
    const int columns = std::max(1, width() / size);
    if ((cells + columns - 1) / columns * size <= height()) return size;
  }
  return kSmallestCell;
}

int FragmentCellsView::Columns() const {
  return std::max(1, width() / CellSize());
}

QRect FragmentCellsView::CellRect(int cell) const {
  const int size = CellSize();
  const int columns = Columns();
  return QRect(cell % columns * size, cell / columns * size, size, size);
}

std::optional<int> FragmentCellsView::CellAt(QPoint point) const {
  if (point.x() < 0 || point.y() < 0) return std::nullopt;
  const int size = CellSize();
  const int column = point.x() / size;
  // The strip right of the last column belongs to no cell. With 16 columns of 6 pixels, x = 97
  // gives column 16, which would otherwise name the first cell of the next row.
  if (column >= Columns()) return std::nullopt;
  const int cell = point.y() / size * Columns() + column;
  if (cell >= CellCount()) return std::nullopt;
  return cell;
}

bool FragmentCellsView::CellPresent(int cell) const {
  return cell >= 0 && cell < CellCount() && cells_[static_cast<std::size_t>(cell)].present;
}

QString FragmentCellsView::CellTip(int cell) const {
  if (cell < 0 || cell >= CellCount()) return {};
  return FromCore(cells_[static_cast<std::size_t>(cell)].tip);
}

bool FragmentCellsView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  if (const std::optional<int> cell = CellAt(help->pos())) {
    // Given the cell's rectangle, Qt hides the tip once the pointer leaves that cell.
    QToolTip::showText(help->globalPos(), CellTip(*cell), this, CellRect(*cell));
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

void FragmentCellsView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackgroundColour);
  // A gap of a pixel between cells while they are large enough to show it.
  const int gap = CellSize() > 4 ? 1 : 0;
  painter.setPen(QPen(Qt::white, 1));
  for (int cell = 0; cell < CellCount(); ++cell) {
    const QRect box = CellRect(cell).adjusted(0, 0, -gap, -gap);
    painter.fillRect(box, CellPresent(cell) ? kPresentFragmentColour : kMissingFragmentColour);
    if (cells_[static_cast<std::size_t>(cell)].unnumbered) {
      // The cell that stands for the rest carries FragmentMap's "+".
      painter.drawLine(box.left() + 1, box.center().y(), box.right() - 1, box.center().y());
      painter.drawLine(box.center().x(), box.top() + 1, box.center().x(), box.bottom() - 1);
    }
  }
}

void FragmentCellsView::mousePressEvent(QMouseEvent* event) {
  const std::optional<int> cell = CellAt(event->position().toPoint());
  // CellPresent is also false for an index out of range, so the test for a cell comes first.
  if (event->button() == Qt::LeftButton && cell && !CellPresent(*cell))
    emit MissingCellClicked(CellTip(*cell));
  QWidget::mousePressEvent(event);
}

}  // namespace morvik::gui
