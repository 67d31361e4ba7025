/*
 * Paints the rows of a TextSource that are in sight and keeps both scroll bars in step with the
 * text. The vertical bar counts lines rather than pixels, and its value is an offset below the
 * pinned rows, which are painted first from row 0. Render takes the line count anew once the
 * source's revision moved; painting and scrolling then work with that cached count. Painting also
 * measures the rows it draws, and a wider one than before widens the horizontal range.
 */
#include "gui/line_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "gui/qt_text.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 3;

}  // namespace

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

void LineView::SetSource(const TextSource* source) {
  source_ = source;
  rendered_ = {};
  lineCount_ = 0;
  size_ = 0;
  widestLine_ = 0;
  Render();
}

void LineView::SetBackgroundColour(const QColor& colour) {
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Window, colour);
  viewport()->setPalette(palette);
  viewport()->setBackgroundRole(QPalette::Base);
}

void LineView::SetPinnedLines(int count) {
  pinned_ = std::max(0, count);
  viewport()->update();
}

void LineView::Render() {
  if (source_ == nullptr || !rendered_.Moved(source_->Revision())) return;
  const std::int64_t lineCount = source_->Count();
  const std::size_t size = source_->Size();
  // Either number going down counts as shrinking, so a text that got smaller but kept its line
  // count also returns to the top. Growth leaves the scroll position alone.
  const bool shrank = lineCount < lineCount_ || size < size_;
  lineCount_ = lineCount;
  size_ = size;
  if (shrank) {
    widestLine_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
  }
  UpdateScrollBars();
  viewport()->update();
}

int LineView::LineHeight() const {
  return std::max(1, QFontMetrics(font()).lineSpacing());
}

int LineView::VisibleLineCount() const {
  return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

std::int64_t LineView::FirstVisibleLine() const {
  return PinnedShown() + verticalScrollBar()->value();
}

void LineView::ScrollToLine(std::int64_t line) {
  verticalScrollBar()->setValue(static_cast<int>(
      std::clamp<std::int64_t>(line - PinnedShown(), 0, verticalScrollBar()->maximum())));
}

void LineView::UpdateScrollBars() {
  const std::int64_t lastTop = std::max<std::int64_t>(0, lineCount_ - VisibleLineCount());
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(
      0, static_cast<int>(std::min<std::int64_t>(lastTop, std::numeric_limits<int>::max())));
  vertical->setPageStep(VisibleLineCount());
  vertical->setSingleStep(1);

  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, std::max(0, widestLine_ + 2 * kMargin - viewport()->width()));
  horizontal->setPageStep(viewport()->width());
  horizontal->setSingleStep(QFontMetrics(font()).averageCharWidth() * 4);
}

void LineView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  painter.setPen(Qt::black);
  if (source_ == nullptr) return;

  const QFontMetrics metrics(font());
  const int lineHeight = LineHeight();
  const int left = kMargin - horizontalScrollBar()->value();
  int widest = widestLine_;
  int baseline = kMargin + metrics.ascent();
  auto paintLine = [&](std::int64_t i) {
    const QString text = FromCore(source_->Row(i));
    painter.drawText(left, baseline, text);
    widest = std::max(widest, metrics.horizontalAdvance(text));
    baseline += lineHeight;
  };
  const std::int64_t pinned = PinnedShown();
  for (std::int64_t i = 0; i < pinned; ++i) paintLine(i);
  const int pinnedBottom = kMargin + static_cast<int>(pinned) * lineHeight;
  if (pinned > 0) {
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, pinnedBottom, viewport()->width(), pinnedBottom);
    painter.setPen(Qt::black);
    // The scrolled lines pass under the pinned ones, never over them.
    painter.setClipRect(0, pinnedBottom + 1, viewport()->width(), viewport()->height());
  }
  const std::int64_t first = FirstVisibleLine();
  // One row more than fits whole, so that a line cut by the lower edge is painted too.
  const std::int64_t last = std::min(lineCount_, first + VisibleLineCount() - pinned + 1);
  for (std::int64_t i = first; i < last; ++i) paintLine(i);
  if (widest != widestLine_) {
    widestLine_ = widest;
    UpdateScrollBars();
  }
}

void LineView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void LineView::scrollContentsBy(int, int) {
  // The vertical step is in lines, so moving the old pixels by it would be wrong, and the pinned
  // rows must stay put.
  viewport()->update();
}

}  // namespace morvik::gui
