// The "signal strength" tab: the signal chart and, below it, "draw complete pass", the offset
// slider (0 to 100 in steps of 10) with the offset it adds written beside it, and "B" (bars or a
// line).
#pragma once

#include <QWidget>

#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QCheckBox;
class QLabel;
class QScrollBar;

namespace morvik::gui {

class ChartView;

class SignalTab : public QWidget {
  Q_OBJECT

 public:
  explicit SignalTab(QWidget* parent = nullptr);

  ChartView* Chart() const { return chart_; }
  // The chart and the offset's text once the tab's revision moved; the boxes and the offset
  // always, since the user moves them by themselves.
  void Render(const SignalView& signal);

 signals:
  // The boxes with the state a click gave them.
  void CompletePassBoxClicked(bool ticked);
  void SignalBarBoxClicked(bool ticked);
  void SignalOffsetMoved(int offset);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ChartView* chart_ = nullptr;         // SignalChart
  QCheckBox* completePass_ = nullptr;  // CompletePassBox
  QScrollBar* offset_ = nullptr;       // SignalOffset
  QLabel* offsetText_ = nullptr;       // what SignalOffset adds
  QCheckBox* bars_ = nullptr;          // SignalBarBox
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
