/*
 * Paints an etched frame whose top edge runs through the middle of the caption's height; the
 * setters only store values and ask for a repaint.
 */
#include "gui/framed_group.h"

#include <QFontMetrics>
#include <QPainter>

namespace morvik::gui {

namespace {

constexpr int kTitleIndent = 7;
constexpr int kTitlePadding = 2;
const QColor kEtchDark(160, 160, 160);
const QColor kEtchLight(255, 255, 255);

}  // namespace

// The caption starts with the widget's font at construction and does not follow later changes to
// it.
FramedGroup::FramedGroup(QWidget* parent) : QWidget(parent), titleFont_(font()) {}

void FramedGroup::SetTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  update();
}

void FramedGroup::SetTitleFont(const QFont& font) {
  titleFont_ = font;
  update();
}

void FramedGroup::SetTitleColour(const QColor& colour) {
  titleColour_ = colour;
  update();
}

int FramedGroup::ContentTop() const {
  return QFontMetrics(titleFont_).height() + 2;
}

void FramedGroup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(titleFont_);
  const int top = metrics.height() / 2;
  // drawRect reaches one pixel past the rectangle's width and the light copy one more: at width
  // 100 the dark edge is at 98, the light one at 99.
  const QRect frame(0, top, width() - 2, height() - top - 2);
  // An etched line: dark, and light one pixel below and to the right.
  painter.setPen(kEtchLight);
  painter.drawRect(frame.translated(1, 1));
  painter.setPen(kEtchDark);
  painter.drawRect(frame);

  if (title_.isEmpty()) return;
  const int textWidth = metrics.horizontalAdvance(title_);
  const QRect titleRect(kTitleIndent, 0, textWidth + 2 * kTitlePadding, metrics.height());
  // Wipes the border behind the caption, so it must follow the frame and precede the text.
  painter.fillRect(titleRect, palette().window());
  painter.setFont(titleFont_);
  painter.setPen(titleColour_);
  painter.drawText(titleRect, Qt::AlignCenter, title_);
}

}  // namespace morvik::gui
