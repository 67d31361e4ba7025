#include "gui/fragment_map_view.h"

#include <QHelpEvent>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>

#include "downloads/check_lists.h"
#include "downloads/fragment_frame.h"
#include "gui/window_style.h"
#include "view/window_model.h"

namespace morvik::gui {

namespace {

constexpr QChar kShownPresent(0x2588);
const QColor kMissingMarkColour(Qt::white);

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

QString FragmentTip(qint64 fragment, bool present, qint64 fileSize) {
  const qint64 first = fragment * kFragmentBytes;
  const qint64 last = first + kFragmentBytes - 1;
  return QStringLiteral("fragment %1, bytes %2-%3, %4")
      .arg(fragment)
      .arg(first)
      .arg(fileSize > first ? std::min(last, fileSize - 1) : last)
      .arg(present ? QStringLiteral("present") : QStringLiteral("missing"));
}

QString UnnumberedFragmentsTip() {
  return QStringLiteral("fragments %1 and on: their numbers cannot arrive")
      .arg(kFirstUnnumberedFragment);
}

std::optional<QString> FragmentMarkTip(const QString& map, int index) {
  if (index < 0 || index >= map.size()) return std::nullopt;
  const QChar mark = map[index];
  if (mark == QLatin1Char(kUnnumberedFragmentsMark)) return UnnumberedFragmentsTip();
  if (mark != kShownPresent && mark != QLatin1Char('.')) return std::nullopt;
  return FragmentTip(index, mark == kShownPresent);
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
