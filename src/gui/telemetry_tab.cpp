#include "gui/telemetry_tab.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "gui/alarm_pane.h"
#include "gui/channel_group.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"
#include "text/time_text.h"

namespace morvik::gui {

namespace {

constexpr int kRecordTimeWidth = 177;
constexpr int kZoneWidth = 24;  // "UTC" at the right of a time
constexpr int kZoneGap = 3;
constexpr int kRealtimeClock = 1;  // the channel whose ValueBox shows a date
// The flag of a record the orbit says cannot have been heard: two lines at the right of the rows
// below the realtime clock, where the group has room.
constexpr int kOrbitFlagRow = 2;
constexpr int kOrbitFlagWidth = 215;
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
  // Its zone at the row's right end, and the time right-aligned before it.
  const int rowRight = platform->width() - 8;
  recordTimeZone_ = new QLabel(platform);
  recordTimeZone_->setObjectName(QStringLiteral("RecordTimeZone"));
  recordTimeZone_->setFont(BoldFont());
  recordTimeZone_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  recordTimeZone_->setGeometry(rowRight - kZoneWidth, ChannelGroup::RowTop(0), kZoneWidth, 15);
  recordTimeZone_->setToolTip(QStringLiteral("the records' times are UTC"));
  recordTime_->setGeometry(rowRight - kZoneWidth - kZoneGap - kRecordTimeWidth,
                           ChannelGroup::RowTop(0), kRecordTimeWidth, 15);

  // The realtime clock's date is UTC: said beside its box, where a unit would stand.
  const QLineEdit* clock = platform->Rows().at(kRealtimeClock).value;
  auto* clockZone = new QLabel(FromCore(kRecordTimeZone), platform);
  clockZone->setObjectName(QStringLiteral("RealtimeClockZone"));
  clockZone->setFont(ChannelFont());
  clockZone->setGeometry(clock->geometry().right() + 1 + 4, clock->y(), kZoneWidth,
                         clock->height());

  orbitFlag_ = new QLabel(platform);
  orbitFlag_->setObjectName(QStringLiteral("RecordOrbitFlag"));
  orbitFlag_->setFont(ChannelFont());
  orbitFlag_->setWordWrap(true);
  orbitFlag_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QPalette flag = orbitFlag_->palette();
  flag.setColor(QPalette::WindowText, ToQColor(kRedValueText));
  orbitFlag_->setPalette(flag);
  orbitFlag_->setGeometry(rowRight - kOrbitFlagWidth, ChannelGroup::RowTop(kOrbitFlagRow),
                          kOrbitFlagWidth, 2 * ChannelGroup::kRowPitch);
  orbitFlag_->setVisible(false);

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
  if (!rendered_.Moved(record.revision)) return;
  recordTime_->setText(FromCore(record.timeLabel));
  recordTimeZone_->setText(FromCore(record.timeLabelZone));
  const QString flag = FromCore(record.orbitFlag);
  orbitFlag_->setText(flag);
  orbitFlag_->setVisible(!flag.isEmpty());
  // Who heard the record, and where the satellite was, also where its time is.
  QStringList tip;
  for (const std::string* line : {&record.heardBy, &record.orbitFlag})
    if (!line->empty()) tip << FromCore(*line);
  recordTime_->setToolTip(tip.join(QLatin1Char('\n')));
  QPalette time = recordTime_->palette();
  time.setColor(QPalette::WindowText,
                flag.isEmpty() ? palette().color(QPalette::WindowText) : ToQColor(kRedValueText));
  recordTime_->setPalette(time);
}

}  // namespace morvik::gui
