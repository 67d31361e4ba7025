#include "gui/dump_tab.h"

#include <QLabel>

#include "gui/line_view.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 4;
constexpr int kLabelHeight = 16;
constexpr int kDumpHeaderLines = 2;

}  // namespace

DumpTab::DumpTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DumpTab"));
  badLines_ = new QLabel(this);
  badLines_->setObjectName(QStringLiteral("BadLinesLabel"));
  badLines_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dump_ = new LineView(this);
  dump_->setObjectName(QStringLiteral("TelemetryDump"));
  dump_->setFont(MonospaceFont());
  dump_->SetBackgroundColour(Qt::white);
  // The ruler and its underline name the columns of every line below them.
  dump_->SetPinnedLines(kDumpHeaderLines);
}

void DumpTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int width = this->width() - 2 * kMargin;
  badLines_->setGeometry(kMargin + width / 2, 2, width / 2, kLabelHeight);
  const int top = 2 + kLabelHeight + 2;
  dump_->setGeometry(kMargin, top, width, height() - top - kMargin);
}

void DumpTab::Render(const DumpView& dump) {
  // The dump's lines follow their own revision; the label the part's.
  dump_->Render();
  if (rendered_.Moved(dump.revision)) badLines_->setText(FromCore(dump.badLinesLabel));
}

}  // namespace morvik::gui
