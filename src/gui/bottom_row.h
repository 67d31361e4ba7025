// The main window's bottom row: the snapshot button, the StatusLine, the RecordCounter (also the
// "go to record or time" field, Ctrl+G), the RecordSlider, and below them LoadProgress, whose row
// the live link's status line and the forwarding line at its right take while no load shows
// progress.
#pragma once

#include <QWidget>

#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace morvik::gui {

class RecordCounterField;

class BottomRow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 49;

  // width: of the window's rows; the slider and the counter keep to its right end.
  explicit BottomRow(int width, QWidget* parent = nullptr);

  // The counter (while not edited) and the slider whenever they differ from the model: the user
  // moves them by themselves, also while a command runs. The status line, progress and snapshot
  // button once the status' revision moved, the link's line and the senders' line once theirs
  // did.
  void Render(const RecordView& record, const StatusView& status, const LinkView& link,
              const ForwardingView& forwarding, const InfluxView& influx);

  // What a snapshot leaves out of its picture.
  QWidget& SnapshotButton() const;
  // After a go-to that moved the slider, the keys step on from there.
  void FocusSlider();

 signals:
  void SnapshotClicked();
  void RecordSliderMoved(int position);
  void GoToRequested(const QString& typed);
  // Typing into the counter ended: it shows the counter again.
  void CounterEditingEnded();

 private:
  void RenderStatus(const StatusView& status);
  void RenderLink(const LinkView& link);
  // The line of the senders: what forwarding to SatNOGS and the live push to InfluxDB do.
  void RenderSenders(const ForwardingView& forwarding, const InfluxView& influx);
  // The two lines share the row: each gets the room its text needs when both fit, otherwise the
  // shorter keeps its whole text and the longer is cut in its middle (two long lines: half each).
  void LayOutLines();

  QPushButton* snapshotButton_ = nullptr;
  QLineEdit* statusLine_ = nullptr;
  RecordCounterField* recordCounter_ = nullptr;
  QScrollBar* recordSlider_ = nullptr;
  QProgressBar* loadProgress_ = nullptr;
  QLabel* linkStatus_ = nullptr;      // the live link's status line
  QLabel* forwardingLine_ = nullptr;  // what the senders do, at the right
  QString linkText_;
  QString forwardingText_;
  QString forwardingError_;
  RenderedRevision renderedStatus_;
  RenderedRevision renderedLink_;
  RenderedRevision renderedForwarding_;
  RenderedRevision renderedInflux_;
};

}  // namespace morvik::gui
