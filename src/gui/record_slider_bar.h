// RecordSlider: a horizontal scroll bar whose keys step through the records the way they point:
// Left and Right one record, PgUp and PgDn a page, Home and End the first and the last record.
// (A scroll bar of the style inverts its arrow keys for its wheel's sake.)
#pragma once

#include <QScrollBar>

namespace morvik::gui {

class RecordSliderBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit RecordSliderBar(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace morvik::gui
