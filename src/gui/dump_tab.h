// The "telemetry dump" tab: the hex lines of every telemetry frame, and the count of rejected
// SatNOGS lines above them at the right.
#pragma once

#include <QWidget>

#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QLabel;

namespace morvik::gui {

class LineView;

class DumpTab : public QWidget {
  Q_OBJECT

 public:
  explicit DumpTab(QWidget* parent = nullptr);

  LineView* TelemetryDump() const { return dump_; }
  void Render(const DumpView& dump);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  LineView* dump_ = nullptr;    // TelemetryDump
  QLabel* badLines_ = nullptr;  // BadLinesLabel
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
