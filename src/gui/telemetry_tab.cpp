#include "gui/telemetry_tab.h"

#include <QLabel>

#include "gui/channel_group.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kRecordTimeWidth = 177;

}  // namespace

TelemetryTab::TelemetryTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TelemetryTab"));
  for (const ChannelGroupPlan& plan : TelemetryGroupPlans())
    groups_.push_back(new ChannelGroup(plan, this));

  // RecordTimeLabel at the right end of the first row of "Platform".
  ChannelGroup* platform = groups_.front();
  recordTime_ = new QLabel(platform);
  recordTime_->setObjectName(QStringLiteral("Label5"));
  recordTime_->setFont(BoldFont());
  recordTime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  recordTime_->setGeometry(platform->width() - 8 - kRecordTimeWidth, ChannelGroup::RowTop(0),
                           kRecordTimeWidth, 15);
}

void TelemetryTab::RenderRecordTime(const std::string& recordTimeLabel) {
  if (shownTime_.Changed(recordTimeLabel)) recordTime_->setText(FromCore(recordTimeLabel));
}

}  // namespace morvik::gui
