/*
 * Paints a grey scene back to front: sky, stars, the Earth's limb, then the satellite over them.
 * PaintSatellite works in its own units around the origin and relies on the caller to have placed,
 * turned and scaled the painter. It changes the pen and brush without restoring them, so a caller
 * that needs its own must save the painter first.
 */
#include "gui/satellite_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace morvik::gui {

namespace {

QColor Grey(int level) {
  return QColor(level, level, level);
}

// A panel of solar cells: a frame with rows x columns of cells and their bright edge.
void DrawCells(QPainter& painter, const QRectF& area, int rows, int columns) {
  // The frame's pen and brush are replaced in the loop, and the painter is left without a pen, so
  // callers set one before they draw lines.
  painter.setPen(QPen(Grey(150), 1));
  painter.setBrush(Grey(70));
  painter.drawRect(area);
  const double cellWidth = area.width() / columns;
  const double cellHeight = area.height() / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Each cell is inset by 1.5 units on every side, which leaves a gap of 3 between neighbours.
      // A panel of 92 x 40 with 2 rows and 4 columns has a pitch of 23 x 20 and cells of 20 x 17.
      const QRectF cell(area.left() + c * cellWidth + 1.5, area.top() + r * cellHeight + 1.5,
                        cellWidth - 3, cellHeight - 3);
      QLinearGradient shine(cell.topLeft(), cell.bottomRight());
      shine.setColorAt(0, Grey(95));
      shine.setColorAt(1, Grey(40));
      painter.setPen(Qt::NoPen);
      painter.setBrush(shine);
      painter.drawRect(cell);
    }
  }
}

}  // namespace

SatelliteDrawing::SatelliteDrawing(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SatelliteDrawing"));
  setFixedSize(kWidth, kHeight);
}

void SatelliteDrawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  // Sky and stars.
  painter.fillRect(rect(), Grey(18));
  painter.setPen(Grey(200));
  const int stars[][2] = {{14, 20},  {52, 64},  {90, 12},  {140, 30}, {230, 18}, {275, 52},
                          {260, 96}, {20, 110}, {196, 70}, {120, 94}, {284, 10}, {38, 150}};
  for (const auto& star : stars) painter.drawPoint(star[0], star[1]);

  // The Earth's limb at the bottom.
  QRadialGradient earth(QPointF(150, 520), 360);
  earth.setColorAt(0.0, Grey(150));
  earth.setColorAt(0.86, Grey(120));
  earth.setColorAt(0.9, Grey(190));
  // From here outwards the gradient equals the sky, which hides the ellipse's real edge. The glow
  // starts 0.93 * 360 = 335 below the centre's distance, at about y = 185, and is brightest at y =
  // 520 - 324 = 196.
  earth.setColorAt(0.93, Grey(18));
  painter.setPen(Qt::NoPen);
  painter.setBrush(earth);
  painter.drawEllipse(QPointF(150, 520), 360, 360);

  // Moved first and then turned, so that the satellite tilts about its own centre and not about
  // the widget's corner.
  painter.translate(150, 92);
  painter.rotate(-12);
  PaintSatellite(painter);
}

void PaintSatellite(QPainter& painter) {
  // Solar panels on both sides, with their hinges.
  DrawCells(painter, QRectF(-138, -26, 92, 40), 2, 4);
  DrawCells(painter, QRectF(46, -26, 92, 40), 2, 4);
  painter.setPen(QPen(Grey(170), 2));
  painter.drawLine(QPointF(-46, -6), QPointF(-30, -6));
  painter.drawLine(QPointF(30, -6), QPointF(46, -6));

  // The body: a side with cells and the lit top face.
  QLinearGradient side(QPointF(-30, -40), QPointF(30, 40));
  side.setColorAt(0, Grey(205));
  side.setColorAt(1, Grey(120));
  painter.setPen(QPen(Grey(230), 1.2));
  painter.setBrush(side);
  painter.drawRect(QRectF(-30, -44, 60, 80));
  // The top and the right face share one slant, 12 to the right and 10 up from the front's
  // corners, which makes the body look solid. Both keep the front's outline pen.
  QPainterPath top;
  top.moveTo(-30, -44);
  top.lineTo(-18, -54);
  top.lineTo(42, -54);
  top.lineTo(30, -44);
  top.closeSubpath();
  painter.setBrush(Grey(225));
  painter.drawPath(top);
  QPainterPath edge;
  edge.moveTo(30, -44);
  edge.lineTo(42, -54);
  edge.lineTo(42, 26);
  edge.lineTo(30, 36);
  edge.closeSubpath();
  painter.setBrush(Grey(95));
  painter.drawPath(edge);
  DrawCells(painter, QRectF(-24, -38, 48, 30), 1, 2);
  DrawCells(painter, QRectF(-24, -2, 48, 30), 1, 2);

  // Antennas and the camera lens.
  painter.setPen(QPen(Grey(235), 1.5));
  painter.drawLine(QPointF(-30, 36), QPointF(-78, 84));
  painter.drawLine(QPointF(30, 36), QPointF(84, 78));
  painter.drawLine(QPointF(-18, -54), QPointF(-44, -98));
  painter.setPen(QPen(Grey(60), 1));
  painter.setBrush(Grey(10));
  // The lens lies at the middle of the top face and is flattened to match its slant.
  painter.drawEllipse(QPointF(6, -49), 5, 2.5);
}

}  // namespace morvik::gui
