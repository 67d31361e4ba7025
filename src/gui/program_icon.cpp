#include "gui/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include "gui/satellite_drawing.h"

namespace morvik::gui {

namespace {

// The painting is made on a square of 256 units and scaled to the size asked for.
constexpr double kUnits = 256;

}  // namespace

void PaintProgramIcon(QPainter& painter, double size) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kUnits, size / kUnits);

  // The Earth is cut to the square as a path, not by clipping, which SVG output would lose.
  QPainterPath square;
  square.addRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
  painter.fillPath(square, QColor(18, 22, 34));
  QPainterPath limb;
  limb.addEllipse(QPointF(128, 560), 400, 400);

  QRadialGradient earth(QPointF(128, 560), 400);
  earth.setColorAt(0.0, QColor(60, 110, 170));
  earth.setColorAt(0.88, QColor(40, 90, 150));
  earth.setColorAt(0.92, QColor(150, 190, 230));
  earth.setColorAt(0.94, QColor(18, 22, 34, 0));
  painter.fillPath(limb.intersected(square), earth);

  painter.translate(128, 118);
  painter.rotate(-12);
  painter.scale(0.8, 0.8);
  PaintSatellite(painter);
  painter.restore();
}

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintProgramIcon(painter, size);
  painter.end();
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : kProgramIconSizes)
    icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  return icon;
}

}  // namespace morvik::gui
