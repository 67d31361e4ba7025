/*
 * Maps the arrow, page, Home and End keys to fixed slider actions, so the style's key handling
 * never sees them; other keys keep the scroll bar's own behaviour.
 */
#include "gui/record_slider_bar.h"

#include <QKeyEvent>

namespace morvik::gui {

RecordSliderBar::RecordSliderBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void RecordSliderBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
      action = SliderSingleStepSub;
      break;
    case Qt::Key_Right:
      action = SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      action = SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      action = SliderPageStepAdd;
      break;
    case Qt::Key_Home:
      action = SliderToMinimum;
      break;
    case Qt::Key_End:
      action = SliderToMaximum;
      break;
    default:
      QScrollBar::keyPressEvent(event);
      return;
  }
  // Goes through the slider's own action, which keeps the value within the range and emits its
  // usual signals.
  triggerAction(action);
  event->accept();
}

}  // namespace morvik::gui
