// The "ASCII beacon" tab: the beacon log over its upper two thirds, then the groups "Satellite at
// QTH" and "Magnetic field (calculated)".
#pragma once

#include <QWidget>
#include <vector>

namespace morvik::gui {

class ChannelGroup;
class LineView;

class BeaconTab : public QWidget {
  Q_OBJECT

 public:
  explicit BeaconTab(QWidget* parent = nullptr);

  LineView* BeaconLog() const { return beaconLog_; }
  const std::vector<ChannelGroup*>& Groups() const { return groups_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  LineView* beaconLog_ = nullptr;  // BeaconLog
  std::vector<ChannelGroup*> groups_;
};

}  // namespace morvik::gui
