#include "gui/telemetry_tab.h"

#include <QLabel>
#include <algorithm>

#include "gui/alarm_pane.h"
#include "gui/channel_group.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kRecordTimeWidth = 177;
// The alarm pane: beside the groups with the gap they keep between them, from the top of the first
// row of groups to the bottom of the last, and the groups' margin to the right.
constexpr int kGroupGap = 5;
constexpr int kGroupMargin = 4;

}  // namespace

TelemetryTab::TelemetryTab(const NumberFormat& format, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TelemetryTab"));
  for (const ChannelGroupPlan& plan : TelemetryGroupPlans())
    groups_.push_back(new ChannelGroup(plan, this));

  // RecordTimeLabel at the right end of the first row of "Platform".
  ChannelGroup* platform = groups_.front();
  recordTime_ = new QLabel(platform);
  recordTime_->setObjectName(QStringLiteral("RecordTimeLabel"));
  recordTime_->setFont(BoldFont());
  recordTime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  recordTime_->setGeometry(platform->width() - 8 - kRecordTimeWidth, ChannelGroup::RowTop(0),
                           kRecordTimeWidth, 15);

  alarms_ = new AlarmPane(format, this);
}

void TelemetryTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QRect groups;
  for (const ChannelGroup* group : groups_) groups |= group->geometry();
  const int left = groups.right() + 1 + kGroupGap;
  alarms_->setGeometry(left, groups.top(), std::max(0, width() - kGroupMargin - left),
                       groups.height());
}

void TelemetryTab::RenderRecordTime(const RecordView& record) {
  if (rendered_.Moved(record.revision)) recordTime_->setText(FromCore(record.timeLabel));
}

}  // namespace morvik::gui
