// The "images/files" tab: the boxes of the last announced file, the file catalogue, the map of
// present and missing fragments of the file opened last, and its size check; in a column to their
// right the preview of the entry chosen last.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/shown_value.h"
#include "view/window_model.h"

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;

namespace morvik::gui {

class PreviewPane;
class TextListModel;

// FragmentMap as shown: a present fragment as a full block (U+2588).
QString ShownFragmentMap(const std::string& map);

class FilesTab : public QWidget {
  Q_OBJECT

 public:
  // The preview's column, added to the tab's width; the lists keep the width they had without it.
  static constexpr int kPreviewColumnWidth = 520;

  explicit FilesTab(QWidget* parent = nullptr);

  void Render(const DownloadsView& downloads);

  QListView* Catalogue() const { return catalogue_; }
  QPlainTextEdit* FragmentMap() const { return fragmentMap_; }
  PreviewPane* Preview() const { return preview_; }

 signals:
  // A single click on FileCatalogue entry row (or the keyboard moving to it).
  void CatalogueEntrySelected(int row);
  // A double click on FileCatalogue entry row.
  void CatalogueEntryOpened(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowReassembledFile();
  void MarkChosenEntry();
  std::array<QLabel*, 5> captions_{};
  std::array<QLineEdit*, 5> boxes_{};  // ImageIdBox ... FileNameBox
  QListView* catalogue_ = nullptr;     // FileCatalogue
  QPlainTextEdit* fragmentMap_ = nullptr;
  QLabel* reassembled_ = nullptr;  // where the file opened last was written
  QString reassembledText_;
  QListView* missing_ = nullptr;    // MissingFragments
  QLabel* sizeCheck_ = nullptr;     // SizeCheckLabel
  QLabel* segmentCount_ = nullptr;  // SegmentCountLabel
  PreviewPane* preview_ = nullptr;
  // The lists' rows, asked for only when shown, from the downloads rendered last.
  TextListModel* catalogueRows_ = nullptr;
  TextListModel* missingRows_ = nullptr;
  const DownloadsView* downloads_ = nullptr;
  bool markingChosen_ = false;  // the list is brought to the preview's entry, not clicked

  std::array<ShownValue<std::string>, 5> shownBoxes_;
  ShownValue<std::uint64_t> shownCatalogue_;
  ShownValue<std::string> shownChosen_;
  ShownValue<std::string> shownMap_;
  ShownValue<MissingFragments> shownMissing_;
  ShownValue<std::string> shownReassembled_;
  ShownValue<std::string> shownSizeCheck_;
  ShownValue<std::string> shownSegmentCount_;
};

}  // namespace morvik::gui
