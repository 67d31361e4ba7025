// FragmentMap: one mark per fragment of the file reassembled last, coloured so that present and
// missing fragments are told apart at a glance; hovering a mark names its fragment and bytes.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <optional>

namespace morvik::gui {

inline const QColor kPresentFragmentColour(0, 150, 60);
inline const QColor kMissingFragmentColour(215, 40, 40);

// "fragment 3, bytes 576-767, missing"
QString FragmentTip(qint64 fragment, bool present, qint64 fileSize = -1);
// What stands for the fragments whose numbers cannot arrive.
QString UnnumberedFragmentsTip();

// The tooltip of the mark at position index of the map text: "fragment 3, bytes 576-767,
// missing"; none where no fragment stands.
std::optional<QString> FragmentMarkTip(const QString& map, int index);

class FragmentMapView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit FragmentMapView(QWidget* parent = nullptr);

 protected:
  bool viewportEvent(QEvent* event) override;
};

}  // namespace morvik::gui
