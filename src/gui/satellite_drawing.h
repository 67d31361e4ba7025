// A greyscale drawing of the satellite for the About box: a 2U cubesat body with solar cells,
// two unfolded solar panels and its whip antennas, against a dark sky with the Earth's limb.
#pragma once

#include <QWidget>

class QPainter;

namespace morvik::gui {

class SatelliteDrawing : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 213;

  explicit SatelliteDrawing(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The satellite alone, upright and centred on the painter's origin, about 280 by 190 units: the
// About box's drawing and the program's icon draw it.
void PaintSatellite(QPainter& painter);

}  // namespace morvik::gui
