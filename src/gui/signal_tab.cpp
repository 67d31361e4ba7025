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
  chart_->setObjectName(QStringLiteral("MSChart3"));

  completePass_ = new QCheckBox(QStringLiteral("draw complete pass"), this);
  completePass_->setObjectName(QStringLiteral("Check2"));
  completePass_->setChecked(true);
  completePass_->setToolTip(
      QStringLiteral("every sample of the Continuum files, or the sample of each record"));
  connect(completePass_, &QCheckBox::clicked, this, &SignalTab::CompletePassBoxClicked);

  offset_ = new QScrollBar(Qt::Horizontal, this);
  offset_->setObjectName(QStringLiteral("HScroll2"));
  offset_->setRange(kSignalOffsetMinimum, kSignalOffsetMaximum);
  offset_->setSingleStep(kOffsetStep);
  offset_->setPageStep(kOffsetStep);
  offset_->setToolTip(QStringLiteral("raises every plotted sample by 0 to 100 dB"));
  connect(offset_, &QScrollBar::valueChanged, this, &SignalTab::SignalOffsetMoved);
  offsetText_ = new QLabel(OffsetText(kSignalOffsetMinimum), this);
  offsetText_->setObjectName(QStringLiteral("SignalOffsetText"));
  offsetText_->setToolTip(offset_->toolTip());

  bars_ = new QCheckBox(QStringLiteral("B"), this);
  bars_->setObjectName(QStringLiteral("Check3"));
  bars_->setChecked(true);
  bars_->setToolTip(QStringLiteral("bars, or a line when cleared"));
  connect(bars_, &QCheckBox::clicked, this, &SignalTab::SignalBarBoxClicked);
}

void SignalTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int controlsTop = height() - kMargin - kControlsHeight;
  chart_->setGeometry(kMargin, kMargin, width() - 2 * kMargin, controlsTop - 4 - kMargin);
  completePass_->setGeometry(8, controlsTop, 140, kControlsHeight);
  offset_->setGeometry(156, controlsTop + 2, 180, 17);
  offsetText_->setGeometry(344, controlsTop, 90, kControlsHeight);
  bars_->setGeometry(442, controlsTop, 40, kControlsHeight);
}

void SignalTab::Render(const WindowModel& window) {
  ShowTicked(completePass_, window.completePassBox);
  ShowTicked(bars_, window.signalBarBox);
  if (offset_->value() != window.signalOffset) {
    const QSignalBlocker blocker(offset_);
    offset_->setValue(window.signalOffset);
  }
  offsetText_->setText(OffsetText(window.signalOffset));
  // The value axis leaves room for every offset, so that moving it moves the drawing.
  chart_->SetValueAllowance(window.signalOffset - kSignalOffsetMinimum,
                            kSignalOffsetMaximum - window.signalOffset);
  chart_->Show(window.signalChart);
}

}  // namespace morvik::gui
