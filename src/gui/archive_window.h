// The Archive window (File, "Archive", "Passes..."): what the archive holds, its passes newest
// first (start, duration, frames, records, stations), opened by a double click, and a range of
// two UTC times opened with "Open range". It renders the window model's ArchiveView and turns
// clicks into signals that the main window runs as commands.
#pragma once

#include <QDialog>
#include <QtGlobal>

#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace morvik::gui {

class ArchiveWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ArchiveWindow(QWidget* parent);

  void Render(const ArchiveView& archive);

  QTableWidget* Passes() const { return passes_; }
  QDateTimeEdit* From() const { return from_; }
  QDateTimeEdit* To() const { return to_; }

 signals:
  // Pass number of the list, 1 the newest.
  void PassOpened(qint64 number);
  // Milliseconds since 1970 UTC, both included.
  void RangeOpened(qint64 fromMilliseconds, qint64 toMilliseconds);
  void EverythingOpened();
  void ImportClicked();

 private:
  QLabel* line_ = nullptr;
  QTableWidget* passes_ = nullptr;
  QDateTimeEdit* from_ = nullptr;
  QDateTimeEdit* to_ = nullptr;
  // The range follows the archive's first and last pass until the user sets it.
  bool rangeSet_ = false;
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
