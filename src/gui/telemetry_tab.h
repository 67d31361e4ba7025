// The "Telemetry" tab: the eight framed groups of channel rows, the time of the record shown, and
// the alarm list to the right of the groups. The times it shows say their zone: beside the
// record's time, and beside the realtime clock's date, which is UTC as the records' times are.
#pragma once

#include <QWidget>
#include <vector>

#include "gui/rendered_revision.h"
#include "text/number_format.h"
#include "view/window_model.h"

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
  // RecordTimeLabel and its zone, once the record's revision moved; a record that cannot have
  // been heard where the orbit puts the satellite is flagged below them.
  void RenderRecordTime(const RecordView& record);
  QLabel* OrbitFlag() const { return orbitFlag_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<ChannelGroup*> groups_;
  AlarmPane* alarms_ = nullptr;
  QLabel* recordTime_ = nullptr;      // RecordTimeLabel
  QLabel* recordTimeZone_ = nullptr;  // the zone of its time, at its right
  QLabel* orbitFlag_ = nullptr;       // below them: "heard at -12 deg: ..."
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
