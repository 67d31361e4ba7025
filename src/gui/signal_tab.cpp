#include "gui/signal_tab.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include "gui/chart_view.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 4;
constexpr int kControlsHeight = 20;
constexpr int kOffsetStep = 10;

QString OffsetText(int offset) {
  return offset == 0 ? QStringLiteral("offset 0 dB") : QStringLiteral("offset +%1 dB").arg(offset);
}

void ShowTicked(QCheckBox* box, bool ticked) {
  if (box->isChecked() == ticked) return;
  const QSignalBlocker blocker(box);
  box->setChecked(ticked);
}

}  // namespace

SignalTab::SignalTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SignalTab"));
  chart_ = new ChartView(this);
  chart_->setObjectName(QStringLiteral("SignalChart"));

  completePass_ = new QCheckBox(QStringLiteral("draw complete pass"), this);
  completePass_->setObjectName(QStringLiteral("CompletePassBox"));
  completePass_->setChecked(true);
  completePass_->setToolTip(
      QStringLiteral("every sample of the Continuum files, or the sample of each record"));
  // The clicked signal comes from the user's clicks and not from setChecked, so Render cannot set
  // it off.
  connect(completePass_, &QCheckBox::clicked, this, &SignalTab::CompletePassBoxClicked);

  offset_ = new QScrollBar(Qt::Horizontal, this);
  offset_->setObjectName(QStringLiteral("SignalOffset"));
  offset_->setRange(kSignalOffsetMinimum, kSignalOffsetMaximum);
  offset_->setSingleStep(kOffsetStep);
  offset_->setPageStep(kOffsetStep);
  offset_->setToolTip(QStringLiteral("raises every plotted sample by 0 to 100 dB"));
  // Connected after the range is set, so that the setup reports no move.
  connect(offset_, &QScrollBar::valueChanged, this, &SignalTab::SignalOffsetMoved);
  offsetText_ = new QLabel(OffsetText(kSignalOffsetMinimum), this);
  offsetText_->setObjectName(QStringLiteral("SignalOffsetText"));
  offsetText_->setToolTip(offset_->toolTip());

  bars_ = new QCheckBox(QStringLiteral("B"), this);
  bars_->setObjectName(QStringLiteral("SignalBarBox"));
  bars_->setChecked(true);
  bars_->setToolTip(QStringLiteral("bars, or a line when cleared"));
  connect(bars_, &QCheckBox::clicked, this, &SignalTab::SignalBarBoxClicked);
}

void SignalTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int controlsTop = height() - kMargin - kControlsHeight;
  // Only the chart grows with the tab; the controls keep their widths, 8 pixels apart. At a height
  // of 200 the controls start at 176 and the chart covers 4 to 172.
  chart_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, controlsTop - 4 - kMargin);
  completePass_->setGeometry(8, controlsTop, 140, kControlsHeight);
  offset_->setGeometry(156, controlsTop + 2, 180, 17);
  offsetText_->setGeometry(344, controlsTop, 90, kControlsHeight);
  bars_->setGeometry(442, controlsTop, 40, kControlsHeight);
}

void SignalTab::Render(const SignalView& signal) {
  ShowTicked(completePass_, signal.completePassBox);
  ShowTicked(bars_, signal.barBox);
  if (offset_->value() != signal.offset) {
    const QSignalBlocker blocker(offset_);
    offset_->setValue(signal.offset);
  }
  if (!rendered_.Moved(signal.revision)) return;
  offsetText_->setText(OffsetText(signal.offset));
  chart_->Show(signal.chart);
}

}  // namespace morvik::gui
