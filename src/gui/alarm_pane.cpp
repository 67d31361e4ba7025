#include "gui/alarm_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/alarm_table_model.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 6;
constexpr int kRowPadding = 4;
// Each column as wide as the widest of the texts it shows, measured on this many rows around
// those in sight: a long list costs no more than a short one.
constexpr int kRowsMeasured = 200;

}  // namespace

AlarmPane::AlarmPane(const NumberFormat& format, QWidget* parent) : FramedGroup(parent) {
  setObjectName(QStringLiteral("AlarmPane"));
  SetTitle(QStringLiteral("Alarms"));
  SetTitleFont(GroupCaptionFont());
  SetTitleColour(kGreyText);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("AlarmSummary"));
  summary_->setFont(BoldFont());

  limitsWarning_ = new QLabel(this);
  limitsWarning_->setObjectName(QStringLiteral("LimitsWarning"));
  QPalette warning = limitsWarning_->palette();
  warning.setColor(QPalette::WindowText, ToQColor(kAmberValueText));
  limitsWarning_->setPalette(warning);
  limitsWarning_->setVisible(false);
  // Its text is cut to the pane's width, never the pane widened to the text.
  limitsWarning_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  rows_ = new AlarmTableModel(format, this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("AlarmTable"));
  table_->setFont(ChannelFont());
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setShowGrid(false);
  table_->setToolTip(QStringLiteral("double-click an alarm to show its channel and first record"));
  QHeaderView* rowsHeader = table_->verticalHeader();
  rowsHeader->setVisible(false);
  // Rows of one height, so that the view never measures the rows out of sight.
  rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowsHeader->setDefaultSectionSize(table_->fontMetrics().height() + kRowPadding);
  // No text is cut: the columns take the widths of their texts, and a list wider than the pane
  // scrolls sideways.
  QHeaderView* columns = table_->horizontalHeader();
  columns->setHighlightSections(false);
  columns->setResizeContentsPrecision(kRowsMeasured);
  columns->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(table_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { emit AlarmOpened(index.row()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, ContentTop(), kMargin, kMargin);
  layout->setSpacing(2);
  layout->addWidget(summary_);
  layout->addWidget(limitsWarning_);
  layout->addWidget(table_, 1);
}

void AlarmPane::Render(const AlarmsView& alarms) {
  // Must stay ahead of the early return: the model keeps a revision of its own, that of the rows,
  // which is not the one tested below.
  rows_->Show(alarms);
  if (!rendered_.Moved(alarms.revision)) return;
  summary_->setText(FromCore(alarms.summary));
  report_ = FromCore(alarms.limitsReport);
  ShowLimitsWarning();
  limitsWarning_->setToolTip(report_);
  // An empty report hides the line, and the layout then gives its height to the table.
  limitsWarning_->setVisible(!report_.isEmpty());
}

void AlarmPane::resizeEvent(QResizeEvent* event) {
  FramedGroup::resizeEvent(event);
  ShowLimitsWarning();
}

void AlarmPane::ShowLimitsWarning() {
  // A report of one line has no line break and comes back whole; an empty one gives an empty text.
  const QString firstLine = report_.section(QLatin1Char('\n'), 0, 0);
  limitsWarning_->setText(
      limitsWarning_->fontMetrics().elidedText(firstLine, Qt::ElideRight, width() - 2 * kMargin));
}

}  // namespace morvik::gui
