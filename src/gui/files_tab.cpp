#include "gui/files_tab.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <algorithm>

#include "gui/fragment_map_view.h"
#include "gui/preview_pane.h"
#include "gui/qt_text.h"
#include "gui/text_list_model.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kMargin = 8;
constexpr int kCaptionWidth = 84;
constexpr int kBoxLeft = kMargin + kCaptionWidth;
constexpr int kRowTop = 8;
constexpr int kRowPitch = 22;
constexpr int kBoxHeight = 19;
constexpr int kCatalogueHeight = 112;
constexpr int kMissingWidth = 96;
constexpr int kLabelHeight = 16;

// One row of the table that drives construction, layout and rendering of the boxes. The member
// pointer tells Render which string of the model belongs in the box, so a new box needs a row here
// and larger arrays in the class.
struct BoxPlan {
  const char* role;  // the box is named <role>Box, its caption <role>Label
  const char* caption;
  int width;  // 0: up to the right margin
  std::string DownloadsView::*text;
};

constexpr std::array<BoxPlan, 5> kBoxes{{
    {"ImageId", "image ID:", 80, &DownloadsView::imageIdBox},
    {"FragmentSize", "fragment size:", 80, &DownloadsView::fragmentSizeBox},
    {"TotalSize", "total size:", 80, &DownloadsView::totalSizeBox},
    {"Md5", "MD5 :", 160, &DownloadsView::md5Box},
    {"FileName", "filename:", 0, &DownloadsView::fileNameBox},
}};

// A list that makes only the rows it shows, all of one height.
QListView* ListView(const QString& name, TextListModel* rows, QWidget* parent) {
  auto* view = new QListView(parent);
  view->setObjectName(name);
  view->setUniformItemSizes(true);
  view->setModel(rows);
  return view;
}

}  // namespace

FilesTab::FilesTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FilesTab"));
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    captions_[i] = new QLabel(QLatin1String(kBoxes[i].caption), this);
    captions_[i]->setObjectName(QLatin1String(kBoxes[i].role) + QStringLiteral("Label"));
    boxes_[i] = new QLineEdit(this);
    boxes_[i]->setObjectName(QLatin1String(kBoxes[i].role) + QStringLiteral("Box"));
    boxes_[i]->setReadOnly(true);
  }

  const QFont monospace = MonospaceFont();
  catalogueRows_ = new TextListModel(
      {[this] { return downloads_ != nullptr ? downloads_->catalogue->Count() : 0; },
       [this](std::int64_t row) { return downloads_->catalogue->Row(row).line; }},
      this);
  catalogue_ = ListView(QStringLiteral("FileCatalogue"), catalogueRows_, this);
  catalogue_->setFont(monospace);
  catalogue_->setToolTip(
      QStringLiteral("click an entry to preview its file, double-click it to reassemble the file"));
  connect(catalogue_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && !markingChosen_) emit CatalogueEntrySelected(current.row());
          });
  connect(catalogue_, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { emit CatalogueEntryOpened(index.row()); });

  fragmentMap_ = new FragmentMapView(this);
  fragmentMap_->setObjectName(QStringLiteral("FragmentMap"));
  fragmentMap_->setReadOnly(true);
  fragmentMap_->setFont(monospace);
  fragmentMap_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fragmentMap_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  fragmentMap_->setWordWrapMode(QTextOption::WrapAnywhere);
  QPalette grey = fragmentMap_->palette();
  grey.setColor(QPalette::Base, kBackgroundColour);
  grey.setColor(QPalette::Text, kGreyText);
  fragmentMap_->setPalette(grey);

  missingRows_ = new TextListModel(
      {[this] { return downloads_ != nullptr ? downloads_->missingFragments->Count() : 0; },
       [this](std::int64_t row) { return downloads_->missingFragments->Row(row); }},
      this);
  missing_ = ListView(QStringLiteral("MissingFragments"), missingRows_, this);

  reassembled_ = new QLabel(this);
  reassembled_->setObjectName(QStringLiteral("ReassembledFileLabel"));
  reassembled_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  sizeCheck_ = new QLabel(this);
  sizeCheck_->setObjectName(QStringLiteral("SizeCheckLabel"));
  digest_ = new QLabel(this);
  digest_->setObjectName(QStringLiteral("DigestLabel"));
  digest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  segmentCount_ = new QLabel(this);
  segmentCount_->setObjectName(QStringLiteral("SegmentCountLabel"));
  segmentCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  preview_ = new PreviewPane(this);
}

void FilesTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int listsWidth = width() - kPreviewColumnWidth;
  const int right = listsWidth - kMargin;
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    const int top = kRowTop + static_cast<int>(i) * kRowPitch;
    captions_[i]->setGeometry(kMargin, top, kCaptionWidth, kBoxHeight);
    const int boxWidth = kBoxes[i].width > 0 ? kBoxes[i].width : right - kBoxLeft;
    boxes_[i]->setGeometry(kBoxLeft, top, boxWidth, kBoxHeight);
  }
  const int catalogueTop = kRowTop + static_cast<int>(kBoxes.size()) * kRowPitch + 4;
  catalogue_->setGeometry(kMargin, catalogueTop, right - kMargin, kCatalogueHeight);

  const int reassembledTop = catalogueTop + kCatalogueHeight + 2;
  reassembled_->setGeometry(kMargin, reassembledTop, right - kMargin, kLabelHeight);
  ShowReassembledFile();
  mapTop_ = reassembledTop + kLabelHeight + 2;
  PlaceMapAndChecks();

  preview_->setGeometry(listsWidth, kRowTop, width() - kMargin - listsWidth,
                        height() - kRowTop - kMargin);
}

void FilesTab::PlaceMapAndChecks() {
  const int right = width() - kPreviewColumnWidth - kMargin;
  const int rowWidth = right - kMargin;
  const int labelTop = height() - kMargin - kLabelHeight;
  constexpr int kRowStep = kLabelHeight + 2;
  constexpr int kGap = 12;
  // The digest check stands above the size check, which shares the bottom row with the segment
  // count while both fit there; otherwise the segment count takes a row of its own below it.
  const auto textWidth = [](const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text());
  };
  const bool sideBySide = textWidth(sizeCheck_) + kGap + textWidth(segmentCount_) <= rowWidth;
  const int sizeTop = sideBySide ? labelTop : labelTop - kRowStep;
  const int digestTop = sizeTop - kRowStep;
  const int mapHeight = digestTop - 4 - mapTop_;
  fragmentMap_->setGeometry(kMargin, mapTop_, right - kMargin - kMissingWidth - 6, mapHeight);
  missing_->setGeometry(right - kMissingWidth, mapTop_, kMissingWidth, mapHeight);

  digest_->setGeometry(kMargin, digestTop, rowWidth, kLabelHeight);
  // Side by side each has half the row, unless the size check needs more of it.
  const int segmentWidth =
      sideBySide ? std::min(rowWidth - rowWidth / 2, rowWidth - textWidth(sizeCheck_) - kGap)
                 : rowWidth;
  sizeCheck_->setGeometry(kMargin, sizeTop, sideBySide ? rowWidth - segmentWidth : rowWidth,
                          kLabelHeight);
  segmentCount_->setGeometry(right - segmentWidth, labelTop, segmentWidth, kLabelHeight);
}

void FilesTab::ShowReassembledFile() {
  // A long path keeps its start and its file name; the tooltip has it whole.
  reassembled_->setText(reassembled_->fontMetrics().elidedText(reassembledText_, Qt::ElideMiddle,
                                                               reassembled_->width()));
  reassembled_->setToolTip(reassembledText_);
}

void FilesTab::MarkChosenEntry() {
  // The list marks the entry the preview shows, also once a load has listed the entries anew.
  const std::optional<std::int64_t> row = downloads_->chosenRow;
  // With no current entry the row is -1, which differs from any chosen row, so the mark is set
  // again after a reset. When nothing is chosen the list keeps its mark.
  if (!row || catalogue_->currentIndex().row() == *row) return;
  // setCurrentIndex emits currentChanged before it returns. Without the flag, Render would report
  // a selection the user never made.
  markingChosen_ = true;
  catalogue_->setCurrentIndex(catalogueRows_->index(static_cast<int>(*row)));
  markingChosen_ = false;
}

void FilesTab::Render(const DownloadsView& downloads) {
  downloads_ = &downloads;
  const bool catalogueMoved = renderedCatalogue_.Moved(downloads.catalogue->Revision());
  if (catalogueMoved) catalogueRows_->Reset();
  if (rendered_.Moved(downloads.revision)) {
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
      const QString text = FromCore(downloads.*kBoxes[i].text);
      if (boxes_[i]->text() == text) continue;
      boxes_[i]->setText(text);
      boxes_[i]->setCursorPosition(0);
    }
    MarkChosenEntry();
    fragmentMap_->ShowMap(downloads.fragmentMap);
    const QString path = FromCorePath(downloads.reassembledFile);
    reassembledText_ = path.isEmpty() ? QString() : QStringLiteral("reassembled into ") + path;
    ShowReassembledFile();
    sizeCheck_->setText(FromCore(downloads.sizeCheckLabel));
    digest_->setText(FromCore(downloads.digestLabel));
    segmentCount_->setText(FromCore(downloads.segmentCountLabel));
    PlaceMapAndChecks();
  } else if (catalogueMoved) {
    MarkChosenEntry();
  }
  if (renderedMissing_.Moved(downloads.missingFragments->Revision())) missingRows_->Reset();
  preview_->Render(downloads.preview);
}

}  // namespace morvik::gui
