// The "images/files" tab: the boxes of the last announced file, the file catalogue, the map of
// present and missing fragments of the file opened last, and its size check; in a column to their
// right the preview of the entry chosen last.
#pragma once

#include <QWidget>
#include <array>

#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QLabel;
class QLineEdit;
class QListView;

namespace morvik::gui {

class FragmentMapView;
class PreviewPane;
class TextListModel;

class FilesTab : public QWidget {
  Q_OBJECT

 public:
  // The preview's column, added to the tab's width; the lists keep the width they had without it.
  static constexpr int kPreviewColumnWidth = 520;

  explicit FilesTab(QWidget* parent = nullptr);

  // The boxes, lists and labels once the tab's revision moved, the catalogue once its rows'
  // revision moved, the preview once its own revision moved.
  void Render(const DownloadsView& downloads);

  QListView* Catalogue() const { return catalogue_; }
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
  // The fragment map and its list above the checks' labels, which take as many rows as they need
  // to be read whole.
  void PlaceMapAndChecks();
  void MarkChosenEntry();
  std::array<QLabel*, 5> captions_{};
  std::array<QLineEdit*, 5> boxes_{};  // ImageIdBox ... FileNameBox
  QListView* catalogue_ = nullptr;     // FileCatalogue
  int mapTop_ = 0;                     // where the fragment map begins
  FragmentMapView* fragmentMap_ = nullptr;
  QLabel* reassembled_ = nullptr;  // where the file opened last was written
  QString reassembledText_;
  QListView* missing_ = nullptr;    // MissingFragments
  QLabel* sizeCheck_ = nullptr;     // SizeCheckLabel
  QLabel* digest_ = nullptr;        // DigestLabel
  QLabel* segmentCount_ = nullptr;  // SegmentCountLabel
  PreviewPane* preview_ = nullptr;
  // The lists' rows, asked for only when shown, from the downloads rendered last.
  TextListModel* catalogueRows_ = nullptr;
  TextListModel* missingRows_ = nullptr;
  const DownloadsView* downloads_ = nullptr;
  bool markingChosen_ = false;  // the list is brought to the preview's entry, not clicked
  RenderedRevision rendered_;
  RenderedRevision renderedCatalogue_;
  RenderedRevision renderedMissing_;
};

}  // namespace morvik::gui
