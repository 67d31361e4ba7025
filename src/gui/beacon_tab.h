// The "ASCII beacon" tab: the beacon log over its upper two thirds, then the groups "Satellite at
// QTH" and "Magnetic field (calculated)", and to their right the orbit that gives the first of
// them its values, with the passes over the station ahead.
#pragma once

#include <QWidget>
#include <vector>

#include "view/window_model.h"

namespace morvik::gui {

class ChannelGroup;
class LineView;
class OrbitPane;

class BeaconTab : public QWidget {
  Q_OBJECT

 public:
  explicit BeaconTab(QWidget* parent = nullptr);

  LineView* BeaconLog() const { return beaconLog_; }
  const std::vector<ChannelGroup*>& Groups() const { return groups_; }
  OrbitPane* Orbit() const { return orbit_; }
  // The orbit's pane, and what the group "Satellite at QTH" says of its values when hovered.
  void RenderOrbit(const OrbitView& orbit);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  LineView* beaconLog_ = nullptr;  // BeaconLog
  std::vector<ChannelGroup*> groups_;
  OrbitPane* orbit_ = nullptr;
};

}  // namespace morvik::gui
