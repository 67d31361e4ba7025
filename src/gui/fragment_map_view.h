// FragmentMap: one mark per fragment of the file reassembled last, coloured so that present and
// missing fragments are told apart at a glance; hovering a mark names its fragment and bytes.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <string>

namespace morvik::gui {

inline const QColor kPresentFragmentColour(0, 150, 60);
inline const QColor kMissingFragmentColour(215, 40, 40);

// FragmentMap as shown, one character per mark: a present fragment as a full block (U+2588).
QString ShownFragmentMap(const std::string& map);

class FragmentMapView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit FragmentMapView(QWidget* parent = nullptr);

  // The window model's map, which lives as long as the view shows it; the text is set again only
  // when it differs from the one shown, so that the view keeps its place.
  void ShowMap(const std::string& map);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  const std::string* map_ = nullptr;
};

}  // namespace morvik::gui
