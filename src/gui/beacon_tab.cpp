#include "gui/beacon_tab.h"

#include "gui/channel_group.h"
#include "gui/line_view.h"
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
}

void BeaconTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int logHeight = (height() - 2 * kMargin) * 2 / 3;
  beaconLog_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, logHeight);
  int top = kMargin + logHeight + kGroupGap;
  for (ChannelGroup* group : groups_) {
    group->move(group->x(), top);
    top += group->height() + kGroupGap;
  }
}

}  // namespace morvik::gui
