// The orbit beside the group "Satellite at QTH" of the "ASCII beacon" tab: the elements in use
// (or what is missing for the group's values), a warning when they are old for the records, and
// the passes over the station ahead, one a line.
#pragma once

#include <vector>

#include "gui/framed_group.h"
#include "gui/rendered_revision.h"
#include "view/window_model.h"

class QLabel;
class QListWidget;

namespace morvik::gui {

class OrbitPane : public FramedGroup {
  Q_OBJECT

 public:
  explicit OrbitPane(QWidget* parent = nullptr);

  void Render(const OrbitView& orbit);

  QLabel* Summary() const { return summary_; }
  QLabel* AgeWarning() const { return ageWarning_; }
  QLabel* PassesNote() const { return passesNote_; }
  QListWidget* Passes() const { return passes_; }

 private:
  QLabel* summary_ = nullptr;
  QLabel* ageWarning_ = nullptr;
  QLabel* passesNote_ = nullptr;
  QListWidget* passes_ = nullptr;
  std::vector<PassAheadRow> shownPasses_;
  RenderedRevision rendered_;
};

}  // namespace morvik::gui
