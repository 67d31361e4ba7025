// The alarm list beside the channel groups of the "Telemetry" tab: a summary of the alarms, a
// warning line when limits.ini was not read as written (the whole report as its tooltip), and the
// table of the alarms, one row each, in the colour of its level.
#pragma once

#include <QString>

#include "gui/framed_group.h"
#include "gui/rendered_revision.h"
#include "text/number_format.h"
#include "view/window_model.h"

class QLabel;
class QTableView;

namespace morvik::gui {

class AlarmTableModel;

class AlarmPane : public FramedGroup {
  Q_OBJECT

 public:
  explicit AlarmPane(const NumberFormat& format, QWidget* parent = nullptr);

  void Render(const AlarmsView& alarms);

  QLabel* Summary() const { return summary_; }
  QLabel* LimitsWarning() const { return limitsWarning_; }
  QTableView* Table() const { return table_; }

 signals:
  // A double click on the alarm of row.
  void AlarmOpened(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The first line of the report, cut to the pane's width.
  void ShowLimitsWarning();

  QLabel* summary_ = nullptr;
  QLabel* limitsWarning_ = nullptr;
  QTableView* table_ = nullptr;
  AlarmTableModel* rows_ = nullptr;
  QString report_;  // what reading limits.ini reported
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
