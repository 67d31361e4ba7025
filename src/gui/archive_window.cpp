#include "gui/archive_window.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace morvik::gui {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 420;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTimeEdit* TimeEdit(const char* name) {
  auto* edit = new QDateTimeEdit;
  edit->setObjectName(QLatin1String(name));
  edit->setTimeSpec(Qt::UTC);
  edit->setDisplayFormat(kTimeFormat);
  edit->setCalendarPopup(true);
  return edit;
}

QDateTime UtcTime(std::int64_t milliseconds) {
  return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

QString StationsText(const std::vector<std::string>& stations) {
  QStringList names;
  for (const std::string& station : stations) names << FromCore(station);
  return names.join(QStringLiteral(", "));
}

}  // namespace

ArchiveWindow::ArchiveWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ArchiveWindow"));
  setWindowTitle(QStringLiteral("Archive"));
  resize(kWidth, kHeight);

  line_ = new QLabel;
  line_->setObjectName(QStringLiteral("ArchiveLine"));
  line_->setWordWrap(true);
  line_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  passes_ = new QTableWidget(0, 6);
  passes_->setObjectName(QStringLiteral("PassList"));
  passes_->setHorizontalHeaderLabels({QStringLiteral("start (UTC)"), QStringLiteral("duration"),
                                      QStringLiteral("frames"), QStringLiteral("records"),
                                      QStringLiteral("highest"), QStringLiteral("stations")});
  passes_->verticalHeader()->setVisible(false);
  passes_->setSelectionBehavior(QAbstractItemView::SelectRows);
  passes_->setSelectionMode(QAbstractItemView::SingleSelection);
  passes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  passes_->horizontalHeader()->setStretchLastSection(true);
  passes_->setToolTip(QStringLiteral("double-click a pass to open it"));
  connect(passes_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { emit PassOpened(row + 1); });

  from_ = TimeEdit("RangeFrom");
  to_ = TimeEdit("RangeTo");
  connect(from_, &QDateTimeEdit::dateTimeChanged, this, [this] { rangeSet_ = true; });
  connect(to_, &QDateTimeEdit::dateTimeChanged, this, [this] { rangeSet_ = true; });
  auto* openRange = new QPushButton(QStringLiteral("Open &range"));
  openRange->setObjectName(QStringLiteral("OpenRangeButton"));
  connect(openRange, &QPushButton::clicked, this, [this] {
    // The seconds shown are whole: the range ends with the last millisecond of its last second.
    emit RangeOpened(from_->dateTime().toMSecsSinceEpoch(),
                     to_->dateTime().toMSecsSinceEpoch() + 999);
  });
  auto* openAll = new QPushButton(QStringLiteral("Open &all"));
  openAll->setObjectName(QStringLiteral("OpenAllButton"));
  connect(openAll, &QPushButton::clicked, this, [this] { emit EverythingOpened(); });
  auto* import = new QPushButton(QStringLiteral("&Import files..."));
  import->setObjectName(QStringLiteral("ImportButton"));
  connect(import, &QPushButton::clicked, this, [this] { emit ImportClicked(); });

  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(QStringLiteral("from")));
  range->addWidget(from_);
  range->addWidget(new QLabel(QStringLiteral("to")));
  range->addWidget(to_);
  range->addWidget(new QLabel(QStringLiteral("UTC")));
  range->addWidget(openRange);
  range->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(openAll);
  buttons->addStretch();
  buttons->addWidget(import);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line_);
  layout->addWidget(passes_);
  layout->addLayout(range);
  layout->addLayout(buttons);
}

void ArchiveWindow::Render(const ArchiveView& archive) {
  if (!rendered_.Moved(archive.revision)) return;
  line_->setText(FromCorePath(archive.line));
  passes_->setRowCount(static_cast<int>(archive.passes.size()));
  int row = 0;
  for (const ArchivePassRow& pass : archive.passes) {
    passes_->setItem(row, 0, Cell(FromCore(pass.start), Qt::AlignLeft));
    passes_->setItem(row, 1, Cell(FromCore(pass.duration), Qt::AlignRight));
    passes_->setItem(row, 2, Cell(QString::number(pass.frames), Qt::AlignRight));
    passes_->setItem(row, 3, Cell(QString::number(pass.records), Qt::AlignRight));
    // The satellite's highest elevation over the station, where the orbit gives it.
    passes_->setItem(
        row, 4,
        Cell(pass.maxElevation ? QString::number(*pass.maxElevation, 'f', 1) + QStringLiteral("°")
                               : QString(),
             Qt::AlignRight));
    passes_->setItem(row, 5, Cell(StationsText(pass.stations), Qt::AlignLeft));
    ++row;
  }
  passes_->resizeColumnsToContents();
  if (!rangeSet_ && !archive.passes.empty()) {
    // Newest first: the range of the whole archive, until the user sets another.
    from_->setDateTime(UtcTime(archive.passes.back().startMilliseconds));
    to_->setDateTime(UtcTime(archive.passes.front().endMilliseconds));
    rangeSet_ = false;
  }
}

}  // namespace morvik::gui
