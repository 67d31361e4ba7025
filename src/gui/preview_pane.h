// The preview of the catalogue entry chosen last, beside the images/files tab's lists: a header
// line (file ID, kind, bytes), in red whether fragments of several files may be mixed, the picture,
// text or hex view of the file as far as it has arrived, the picture of its fragments, an info
// line, and "Save as..." and "Open folder". It is built again when the file changed, at most every
// kRebuildMilliseconds, away from the window's thread, one build at a time: a build for a file
// that has changed since is cancelled (it stops at its next step) and dropped, and the latest
// snapshot waits for it. A build may take kPreviewBuildSeconds; one that takes longer says so.
// Closing the pane cancels the build and waits for it to stop.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QString>
#include <QWidget>
#include <chrono>
#include <optional>
#include <stop_token>
#include <string>

#include "gui/preview_content.h"
#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace morvik::gui {

class FragmentCellsView;
class PictureView;

class PreviewPane : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRebuildMilliseconds = 250;

  explicit PreviewPane(QWidget* parent = nullptr);
  ~PreviewPane() override;

  // The preview as rendered now, which lives until the next Render(); built again once its
  // revision moved.
  void Render(const PreviewView& preview);

  // Shows content built for the preview (the pane does so itself once a build is done).
  void ShowContent(const PreviewContent& content);

  // No build waits or runs: the pane shows the preview rendered last.
  bool Settled() const;
  // Lets the window's events run until the pane is settled or timeoutMs have passed.
  bool Settle(int timeoutMs);

  // The time a build may take and the clock it reads, for the builds started from now on.
  void SetBuildLimit(std::chrono::seconds budget, BuildLimit::Now now = &BuildLimit::Clock::now);
  // Builds cancelled for a newer one that stopped before they were done.
  int CancelledBuilds() const { return cancelledBuilds_; }

  QLabel* Header() const { return header_; }
  // Shown only for a file ID announced more than once.
  QLabel* MixedFilesLine() const { return mixedFiles_; }
  PictureView* Picture() const { return picture_; }
  QPlainTextEdit* Text() const { return text_; }
  FragmentCellsView* Cells() const { return cells_; }
  QLabel* InfoLine() const { return info_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* OpenFolderButton() const { return openFolder_; }
  // The picture or the text view, whichever the file's kind shows.
  QWidget* Shown() const;

 signals:
  // "Save as...", with the name to offer.
  void SaveAsClicked(const QString& suggestedName);
  // "Open folder": the folder of the reassembled files.
  void OpenFolderClicked(const QString& folder);

 private:
  void ScheduleRebuild();
  void Rebuild();
  void StartBuild(PreviewSnapshot snapshot);
  // The build running is no longer wanted, nor the snapshot waiting.
  void CancelBuild();
  void BuildFinished();
  void ShowPieces(const ShownPieces& pieces, const std::string& fileId, bool hex);
  void ShowMessage(const QString& message);

  QLabel* header_ = nullptr;
  QLabel* mixedFiles_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  PictureView* picture_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  FragmentCellsView* cells_ = nullptr;
  QLabel* info_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* openFolder_ = nullptr;
  QToolButton* zoomOut_ = nullptr;
  QToolButton* zoomIn_ = nullptr;
  QToolButton* fit_ = nullptr;

  const PreviewView* preview_ = nullptr;
  RenderedRevision rendered_;
  std::string textFileId_;  // whose text the text view shows, to keep its place
  QTimer* rebuildTimer_ = nullptr;
  QElapsedTimer sinceRebuild_;
  QFutureWatcher<PreviewContent>* build_ = nullptr;
  bool building_ = false;                   // until its result was taken, not merely made
  std::stop_source cancel_;                 // of the build running
  std::optional<PreviewSnapshot> waiting_;  // taken while a build ran
  std::chrono::seconds budget_{kPreviewBuildSeconds};
  BuildLimit::Now now_ = &BuildLimit::Clock::now;
  int cancelledBuilds_ = 0;
};

}  // namespace morvik::gui
