// The "Telemetry" tab: the eight framed groups of channel rows and the time of the record shown.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "gui/shown_value.h"

class QLabel;

namespace morvik::gui {

class ChannelGroup;

class TelemetryTab : public QWidget {
  Q_OBJECT

 public:
  explicit TelemetryTab(QWidget* parent = nullptr);

  const std::vector<ChannelGroup*>& Groups() const { return groups_; }
  void RenderRecordTime(const std::string& recordTimeLabel);

 private:
  std::vector<ChannelGroup*> groups_;
  QLabel* recordTime_ = nullptr;  // RecordTimeLabel
  ShownValue<std::string> shownTime_;
};

}  // namespace morvik::gui
