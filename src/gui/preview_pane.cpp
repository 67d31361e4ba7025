#include "gui/preview_pane.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

#include "gui/fragment_cells_view.h"
#include "gui/fragment_map_view.h"
#include "gui/picture_view.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kCellsHeight = 60;
// 16 bytes a line, "000003C0  3C 14 ... |<..<|", fit the pane's width in this size.
constexpr int kHexPixels = 10;

constexpr const char* kNothingChosen = "click an entry of the catalogue to preview its file";
constexpr const char* kNothingArrived = "no fragment of this file has arrived yet";

QString HeaderText(const PreviewView& preview) {
  if (preview.fileId.empty()) return QStringLiteral("preview");
  QString kind = FromCore(PreviewKindText(preview.kind));
  if (!preview.format.empty()) kind += QStringLiteral(", ") + FromCore(preview.format);
  // The total is the sum of both counts: 300 present and 200 missing read "300 of 500 bytes, 200
  // missing".
  const QString bytes = preview.complete
                            ? QStringLiteral("%1 bytes, complete").arg(preview.bytesPresent)
                            : QStringLiteral("%1 of %2 bytes, %3 missing")
                                  .arg(preview.bytesPresent)
                                  .arg(preview.bytesPresent + preview.bytesMissing)
                                  .arg(preview.bytesMissing);
  // One arg() call with three strings replaces all places at once, so a "%2" inside a file ID
  // stays as it is.
  return QStringLiteral("%1   %2   %3").arg(FromCore(preview.fileId), kind, bytes);
}

QToolButton* ToolButton(const QString& text, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(tip);
  // The zoom buttons stay off until ShowContent() has a picture for them to act on.
  button->setEnabled(false);
  return button;
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PreviewPane"));
  header_ = new QLabel(this);
  header_->setObjectName(QStringLiteral("PreviewHeader"));
  header_->setFont(BoldFont());
  mixedFiles_ = new QLabel(this);
  mixedFiles_->setObjectName(QStringLiteral("PreviewMixedFiles"));
  mixedFiles_->setWordWrap(true);
  mixedFiles_->setTextFormat(Qt::PlainText);
  QPalette red = mixedFiles_->palette();
  red.setColor(QPalette::WindowText, kMissingFragmentColour);
  mixedFiles_->setPalette(red);
  mixedFiles_->hide();

  picture_ = new PictureView(this);
  picture_->setObjectName(QStringLiteral("PreviewPicture"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("PreviewText"));
  text_->setReadOnly(true);
  text_->setUndoRedoEnabled(false);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  stack_ = new QStackedWidget(this);
  stack_->addWidget(picture_);
  stack_->addWidget(text_);

  cells_ = new FragmentCellsView(this);
  cells_->setObjectName(QStringLiteral("PreviewFragments"));
  cells_->setFixedHeight(kCellsHeight);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("PreviewInfo"));
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  save_ = new QPushButton(QStringLiteral("&Save as..."), this);
  save_->setObjectName(QStringLiteral("PreviewSaveButton"));
  save_->setToolTip(QStringLiteral("writes the file as it is now, missing bytes as zeros"));
  openFolder_ = new QPushButton(QStringLiteral("Open &folder"), this);
  openFolder_->setObjectName(QStringLiteral("PreviewFolderButton"));
  openFolder_->setToolTip(QStringLiteral("opens the folder of the reassembled files"));
  zoomOut_ = ToolButton(QStringLiteral("-"), QStringLiteral("zoom out (-)"), this);
  zoomIn_ = ToolButton(QStringLiteral("+"), QStringLiteral("zoom in (+)"), this);
  fit_ = ToolButton(QStringLiteral("fit"), QStringLiteral("fit the picture to the pane (0)"), this);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(save_);
  buttons->addWidget(openFolder_);
  buttons->addStretch(1);
  buttons->addWidget(zoomOut_);
  buttons->addWidget(zoomIn_);
  buttons->addWidget(fit_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(header_);
  column->addWidget(mixedFiles_);
  column->addWidget(stack_, 1);
  column->addWidget(cells_);
  column->addWidget(info_);
  column->addLayout(buttons);

  rebuildTimer_ = new QTimer(this);
  rebuildTimer_->setSingleShot(true);
  build_ = new QFutureWatcher<PreviewContent>(this);

  connect(rebuildTimer_, &QTimer::timeout, this, &PreviewPane::Rebuild);
  connect(build_, &QFutureWatcher<PreviewContent>::finished, this, &PreviewPane::BuildFinished);
  connect(cells_, &FragmentCellsView::MissingCellClicked, info_, &QLabel::setText);
  connect(save_, &QPushButton::clicked, this, [this] {
    if (preview_ != nullptr) emit SaveAsClicked(FromCore(preview_->suggestedName));
  });
  connect(openFolder_, &QPushButton::clicked, this, [this] {
    if (preview_ != nullptr && !preview_->filesFolder.empty())
      emit OpenFolderClicked(FromCorePath(preview_->filesFolder));
  });
  connect(zoomOut_, &QToolButton::clicked, picture_, &PictureView::ZoomOut);
  connect(zoomIn_, &QToolButton::clicked, picture_, &PictureView::ZoomIn);
  connect(fit_, &QToolButton::clicked, picture_, &PictureView::Fit);

  save_->setEnabled(false);
  openFolder_->setEnabled(false);
  header_->setText(QStringLiteral("preview"));
  picture_->ShowMessage(QLatin1String(kNothingChosen));
}

PreviewPane::~PreviewPane() {
  // The build holds copies only, but would keep a core busy after the window is gone.
  cancel_.request_stop();
  build_->waitForFinished();
}

void PreviewPane::SetBuildLimit(std::chrono::seconds budget, BuildLimit::Now now) {
  budget_ = budget;
  now_ = std::move(now);
}

QWidget* PreviewPane::Shown() const {
  return stack_->currentWidget();
}

void PreviewPane::Render(const PreviewView& preview) {
  // Stored even when the revision stands still, because the buttons and a pending timer read the
  // view through this pointer.
  preview_ = &preview;
  if (rendered_.Moved(preview.revision)) ScheduleRebuild();
}

void PreviewPane::ScheduleRebuild() {
  // A running timer is left alone, so a steady stream of changes cannot put the rebuild off.
  // Rebuild() reads the view when the timer fires and thus covers the changes that came in
  // between.
  if (rebuildTimer_->isActive()) return;
  // Before the first rebuild the clock is not valid; counting a full interval as passed gives a
  // delay of 0. Later, a rebuild 100 ms ago leaves kRebuildMilliseconds - 100 to wait, and never
  // less than 0.
  const qint64 since = sinceRebuild_.isValid() ? sinceRebuild_.elapsed() : kRebuildMilliseconds;
  rebuildTimer_->start(static_cast<int>(std::max<qint64>(0, kRebuildMilliseconds - since)));
}

bool PreviewPane::Settled() const {
  // building_ falls only in BuildFinished(), not when the pool thread is done, so a finished
  // result that has not been handled yet still counts as unsettled.
  return !rebuildTimer_->isActive() && !building_ && !waiting_;
}

bool PreviewPane::Settle(int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  while (!Settled() && waited.elapsed() < timeoutMs) {
    // The timer and the watcher's finished signal both arrive through this thread's event loop;
    // sleeping alone would wait for the whole timeout. Other events are handled here too, so the
    // caller must be ready for them.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return Settled();
}

void PreviewPane::Rebuild() {
  sinceRebuild_.start();
  if (preview_ == nullptr) return;
  const PreviewView& preview = *preview_;
  const bool chosen = !preview.fileId.empty() && preview.source != nullptr;
  header_->setText(HeaderText(preview));
  mixedFiles_->setText(FromCore(preview.mixedFiles));
  mixedFiles_->setVisible(!preview.mixedFiles.empty());
  save_->setEnabled(chosen);
  openFolder_->setEnabled(chosen);
  info_->clear();
  if (!chosen) {
    CancelBuild();
    cells_->ShowCells({});
    ShowMessage(QLatin1String(kNothingChosen));
    return;
  }
  const PreviewSource& source = *preview.source;
  std::vector<FragmentCell> cells;
  cells.reserve(static_cast<std::size_t>(source.Count()));
  for (std::int64_t cell = 0; cell < source.Count(); ++cell) cells.push_back(source.Row(cell));
  cells_->ShowCells(std::move(cells));
  if (preview.kind == PreviewKind::kNone) {
    CancelBuild();
    ShowMessage(QLatin1String(kNothingArrived));
    return;
  }
  PreviewSnapshot snapshot = source.Snapshot();
  if (building_) {
    CancelBuild();
    waiting_ = std::move(snapshot);
  } else {
    StartBuild(std::move(snapshot));
  }
}

void PreviewPane::StartBuild(PreviewSnapshot snapshot) {
  building_ = true;
  cancel_ = std::stop_source();
  const PictureFit fit{picture_->size(), picture_->devicePixelRatioF()};
  build_->setFuture(QtConcurrent::run([snapshot = std::move(snapshot), cancel = cancel_.get_token(),
                                       budget = budget_, now = now_, fit] {
    // Made here, so that the build's time starts when it runs, not when it was queued.
    const BuildLimit limit(budget, cancel, now);
    return BuildPreviewContent(snapshot, limit, fit);
  }));
}

void PreviewPane::CancelBuild() {
  if (building_) cancel_.request_stop();
  waiting_.reset();
}

void PreviewPane::BuildFinished() {
  building_ = false;
  const PreviewContent content = build_->result();
  if (content.cancelled) ++cancelledBuilds_;
  // Shown only while the file is still as it was copied; a newer build is on its way otherwise.
  if (!content.cancelled && preview_ != nullptr && preview_->source != nullptr &&
      content.revision == preview_->source->Revision() && content.fileId == preview_->fileId &&
      content.kind == preview_->kind) {
    ShowContent(content);
  }
  if (waiting_) {
    PreviewSnapshot snapshot = std::move(*waiting_);
    waiting_.reset();
    StartBuild(std::move(snapshot));
  }
}

void PreviewPane::ShowMessage(const QString& message) {
  // Messages use the picture page, where zooming has nothing to act on, hence the disabled
  // buttons.
  stack_->setCurrentWidget(picture_);
  picture_->ShowMessage(message);
  for (QToolButton* button : {zoomOut_, zoomIn_, fit_}) button->setEnabled(false);
}

void PreviewPane::ShowContent(const PreviewContent& content) {
  const PreviewImage& picture = content.picture;
  switch (content.kind) {
    case PreviewKind::kImage:
      if (picture.image.isNull()) {
        // Why there is no picture, in the middle of the pane.
        ShowMessage(picture.note);
      } else {
        stack_->setCurrentWidget(picture_);
        picture_->ShowPicture(picture.image, picture.spoiled, content.fittedPicture);
        for (QToolButton* button : {zoomOut_, zoomIn_, fit_}) button->setEnabled(true);
        info_->setText(picture.note);
      }
      break;
    case PreviewKind::kText:
    case PreviewKind::kBinary:
      ShowPieces(content.pieces, content.fileId, content.kind == PreviewKind::kBinary);
      info_->setText(content.pieces.missing.empty()
                         ? QString()
                         : QStringLiteral("the missing bytes are marked in red"));
      break;
    case PreviewKind::kNone:
      ShowMessage(QLatin1String(kNothingArrived));
      break;
  }
}

void PreviewPane::ShowPieces(const ShownPieces& pieces, const std::string& fileId, bool hex) {
  stack_->setCurrentWidget(text_);
  for (QToolButton* button : {zoomOut_, zoomIn_, fit_}) button->setEnabled(false);
  // The same file again (more fragments): the view stays where the user read.
  const bool sameFile = textFileId_ == fileId;
  // Both the file comparison and the scroll position must be taken before textFileId_ is
  // overwritten and setPlainText() resets the view.
  const int scrolled = text_->verticalScrollBar()->value();
  textFileId_ = fileId;
  QFont font = MonospaceFont();
  if (hex) font.setPixelSize(kHexPixels);
  text_->setFont(font);
  text_->setPlainText(pieces.text);
  QTextCharFormat missing;
  missing.setForeground(Qt::white);
  missing.setBackground(kMissingFragmentColour);
  QTextCursor cursor(text_->document());
  for (const ShownPieces::Range& range : pieces.missing) {
    // The first call drops the old selection and sets the anchor, the second extends from it:
    // start 40 and length 8 select positions 40 to 48. The positions refer to the text just set,
    // so marking has to follow setPlainText().
    cursor.setPosition(static_cast<int>(range.start));
    cursor.setPosition(static_cast<int>(range.start + range.length), QTextCursor::KeepAnchor);
    cursor.setCharFormat(missing);
  }
  // The scroll bar limits the value to its range, so a text that became shorter ends up at its
  // last position.
  if (sameFile) text_->verticalScrollBar()->setValue(scrolled);
}

}  // namespace morvik::gui
