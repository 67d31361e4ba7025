#include "gui/beacon_tab.h"

#include <algorithm>

#include "gui/channel_group.h"
#include "gui/line_view.h"
#include "gui/orbit_pane.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 4;
constexpr int kGroupGap = 6;

}  // namespace

BeaconTab::BeaconTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BeaconTab"));
  beaconLog_ = new LineView(this);
  beaconLog_->setObjectName(QStringLiteral("BeaconLog"));
  beaconLog_->SetBackgroundColour(kBackgroundColour);
  beaconLog_->setToolTip(QStringLiteral("each beacon after the UTC time of its frame"));
  for (const ChannelGroupPlan& plan : BeaconGroupPlans())
    groups_.push_back(new ChannelGroup(plan, this));
  orbit_ = new OrbitPane(this);
}

void BeaconTab::RenderOrbit(const OrbitView& orbit) {
  orbit_->Render(orbit);
  QString tip = FromCore(orbit.summary);
  if (!orbit.ageWarning.empty()) tip += QLatin1Char('\n') + FromCore(orbit.ageWarning);
  ChannelGroup* qth = groups_.front();
  if (qth->toolTip() != tip) qth->setToolTip(tip);
}

void BeaconTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int logHeight = (height() - 2 * kMargin) * 2 / 3;
  beaconLog_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, logHeight);
  int top = kMargin + logHeight + kGroupGap;
  const int groupsTop = top;
  int groupsRight = 0;
  for (ChannelGroup* group : groups_) {
    group->move(group->x(), top);
    top += group->height() + kGroupGap;
    groupsRight = std::max(groupsRight, group->geometry().right());
  }
  // The orbit in the room the groups leave at their right, down to the tab's bottom.
  const int left = groupsRight + 1 + kGroupGap;
  orbit_->setGeometry(left, groupsTop, std::max(0, width() - kMargin - left),
                      std::max(0, height() - kMargin - groupsTop));
}

}  // namespace morvik::gui
