#include "gui/orbit_pane.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 6;

QLabel* WrappedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(ChannelFont());
  label->setWordWrap(true);
  // The pane keeps its width whatever the text.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

OrbitPane::OrbitPane(QWidget* parent) : FramedGroup(parent) {
  setObjectName(QStringLiteral("OrbitPane"));
  SetTitle(QStringLiteral("Orbit"));
  SetTitleFont(GroupCaptionFont());
  SetTitleColour(kGreyText);

  summary_ = WrappedLabel("OrbitSummary", this);
  ageWarning_ = WrappedLabel("OrbitAgeWarning", this);
  QPalette warning = ageWarning_->palette();
  warning.setColor(QPalette::WindowText, ToQColor(kAmberValueText));
  ageWarning_->setPalette(warning);
  ageWarning_->setVisible(false);
  passesNote_ = WrappedLabel("PassesAheadNote", this);

  passes_ = new QListWidget(this);
  passes_->setObjectName(QStringLiteral("PassesAhead"));
  passes_->setFont(ChannelFont());
  passes_->setSelectionMode(QAbstractItemView::NoSelection);
  passes_->setFocusPolicy(Qt::NoFocus);
  passes_->setToolTip(
      QStringLiteral("passes over the station: from where the satellite rises over the horizon to "
                     "where it sets, with its highest elevation"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, ContentTop(), kMargin, kMargin);
  layout->setSpacing(2);
  layout->addWidget(summary_);
  layout->addWidget(ageWarning_);
  layout->addWidget(passesNote_);
  layout->addWidget(passes_, 1);
}

void OrbitPane::Render(const OrbitView& orbit) {
  if (!rendered_.Moved(orbit.revision)) return;
  summary_->setText(FromCore(orbit.summary));
  ageWarning_->setText(FromCore(orbit.ageWarning));
  ageWarning_->setVisible(!orbit.ageWarning.empty());
  passesNote_->setText(FromCore(orbit.passesNote));
  // The part changes with every live batch (the records' age); the list only when its passes do,
  // and then shows the next pass first.
  if (orbit.passesAhead == shownPasses_) return;
  shownPasses_ = orbit.passesAhead;
  passes_->clear();
  for (const PassAheadRow& pass : orbit.passesAhead) passes_->addItem(FromCore(pass.line));
  passes_->scrollToTop();
}

}  // namespace morvik::gui
