// The "Telemetry" tab: the eight framed groups of channel rows, the time of the record shown, and
// the alarm list to the right of the groups.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "gui/shown_value.h"
#include "text/number_format.h"

class QLabel;

namespace morvik::gui {

class AlarmPane;
class ChannelGroup;

class TelemetryTab : public QWidget {
  Q_OBJECT

 public:
  // format: how the alarm list writes values.
  explicit TelemetryTab(const NumberFormat& format, QWidget* parent = nullptr);

  const std::vector<ChannelGroup*>& Groups() const { return groups_; }
  AlarmPane* Alarms() const { return alarms_; }
  void RenderRecordTime(const std::string& recordTimeLabel);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<ChannelGroup*> groups_;
  AlarmPane* alarms_ = nullptr;
  QLabel* recordTime_ = nullptr;  // RecordTimeLabel
  ShownValue<std::string> shownTime_;
};

}  // namespace morvik::gui
