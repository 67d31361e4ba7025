/*
 * Shows the map as coloured text and names the fragment under the pointer. The text replaces the
 * marks one for one, so a position in it is also an index into the model's map, which the tips
 * rely on.
 */
#include "gui/fragment_map_view.h"

#include <QHelpEvent>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QToolTip>
#include <optional>

#include "gui/qt_text.h"
#include "gui/window_style.h"
#include "view/downloads_view.h"

namespace morvik::gui {

namespace {

constexpr QChar kShownPresent(0x2588);
const QColor kMissingMarkColour(Qt::white);

// Colours single characters by their value, so it works on the shown block and not on the mark it
// replaced.
class FragmentMarkColours final : public QSyntaxHighlighter {
 public:
  explicit FragmentMarkColours(QTextDocument* document) : QSyntaxHighlighter(document) {
    present_.setForeground(kPresentFragmentColour);
    missing_.setForeground(kMissingMarkColour);
    missing_.setBackground(kMissingFragmentColour);
    missing_.setFontWeight(QFont::Bold);
  }

 protected:
  void highlightBlock(const QString& text) override {
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == kShownPresent) setFormat(static_cast<int>(i), 1, present_);
      if (text[i] == QLatin1Char('.')) setFormat(static_cast<int>(i), 1, missing_);
    }
  }

 private:
  QTextCharFormat present_;
  QTextCharFormat missing_;
};

}  // namespace

QString ShownFragmentMap(const std::string& map) {
  QString text = FromCore(map);
  // The cast keeps a mark above 127 from being sign-extended where char is signed.
  text.replace(QChar(static_cast<unsigned char>(kPresentFragmentMark)), kShownPresent);
  return text;
}

FragmentMapView::FragmentMapView(QWidget* parent) : QPlainTextEdit(parent) {
  // The document is the highlighter's parent and deletes it.
  new FragmentMarkColours(document());
  setMouseTracking(true);
}

void FragmentMapView::ShowMap(const std::string& map) {
  map_ = &map;
  const QString shown = ShownFragmentMap(map);
  if (shown != toPlainText()) setPlainText(shown);
}

bool FragmentMapView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QPlainTextEdit::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  QTextCursor cursor = cursorForPosition(help->pos());
  // The cursor stands between two marks: the mark under the pointer is the one it passed.
  int index = cursor.position();
  // Over the right half of mark 5 the nearest gap is 6, whose cursor lies right of the pointer, so
  // the index goes back to 5. Over the left half the gap is already 5.
  if (cursorRect(cursor).center().x() > help->pos().x()) --index;
  // A negative index must be ruled out before the cast, which would make it huge.
  const std::optional<std::string> tip =
      map_ != nullptr && index >= 0 ? FragmentMarkTip(*map_, static_cast<std::size_t>(index))
                                    : std::nullopt;
  if (tip) {
    QToolTip::showText(help->globalPos(), FromCore(*tip), viewport());
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

}  // namespace morvik::gui
