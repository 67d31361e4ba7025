#include "gui/fragment_map_view.h"

#include <QHelpEvent>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QToolTip>

#include "downloads/check_lists.h"
#include "downloads/fragment_frame.h"
#include "gui/window_style.h"
#include "view/window_model.h"

namespace morvik::gui {

namespace {

constexpr QChar kShownPresent(0x2588);
const QColor kPresentColour(0, 150, 60);
const QColor kMissingColour(Qt::white);
const QColor kMissingBackground(215, 40, 40);

class FragmentMarkColours final : public QSyntaxHighlighter {
 public:
  explicit FragmentMarkColours(QTextDocument* document) : QSyntaxHighlighter(document) {
    present_.setForeground(kPresentColour);
    missing_.setForeground(kMissingColour);
    missing_.setBackground(kMissingBackground);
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

std::optional<QString> FragmentMarkTip(const QString& map, int index) {
  if (index < 0 || index >= map.size()) return std::nullopt;
  const QChar mark = map[index];
  if (mark == QLatin1Char(kUnnumberedFragmentsMark)) {
    return QStringLiteral("fragments %1 and on: their numbers cannot arrive")
        .arg(kFirstUnnumberedFragment);
  }
  if (mark != kShownPresent && mark != QLatin1Char('.')) return std::nullopt;
  const qint64 first = static_cast<qint64>(index) * kFragmentBytes;
  return QStringLiteral("fragment %1, bytes %2-%3, %4")
      .arg(index)
      .arg(first)
      .arg(first + kFragmentBytes - 1)
      .arg(mark == kShownPresent ? QStringLiteral("present") : QStringLiteral("missing"));
}

FragmentMapView::FragmentMapView(QWidget* parent) : QPlainTextEdit(parent) {
  new FragmentMarkColours(document());
  setMouseTracking(true);
}

bool FragmentMapView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QPlainTextEdit::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  QTextCursor cursor = cursorForPosition(help->pos());
  // The cursor stands between two marks: the mark under the pointer is the one it passed.
  int index = cursor.position();
  if (cursorRect(cursor).center().x() > help->pos().x()) --index;
  const std::optional<QString> tip = FragmentMarkTip(toPlainText(), index);
  if (tip) {
    QToolTip::showText(help->globalPos(), *tip, viewport());
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

}  // namespace morvik::gui
