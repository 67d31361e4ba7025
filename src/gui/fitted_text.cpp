#include "gui/fitted_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace morvik::gui {

namespace {

// QLineEdit keeps this many pixels free on either side of its text.
constexpr int kLineEditInnerMargin = 2;

int PixelSize(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return std::max(1, QFontMetrics(font).height());
}

}  // namespace

int TextRoom(const QLineEdit& box) {
  const int frame = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QMargins margins = box.textMargins();
  return std::max(
      0, box.width() - 2 * frame - 2 * kLineEditInnerMargin - margins.left() - margins.right());
}

void ShowFitted(QLineEdit& box, const QString& text, const QFont& font, bool shrink, CutAt cut,
                const QString& tooltip) {
  // The box shows this very text whole already, in the font or in one shrunk from it: the same
  // text fits the same room the same way, and is left as it is.
  QFont unshrunk = box.font();
  unshrunk.setPixelSize(PixelSize(font));
  if (box.text() == text && box.toolTip() == tooltip && unshrunk == font) return;
  const int room = TextRoom(box);
  QFont shown = font;
  bool fits = QFontMetrics(shown).horizontalAdvance(text) <= room;
  if (!fits && shrink) {
    for (int size = PixelSize(font) - 1; size >= kLeastFittedPixelSize && !fits; --size) {
      shown.setPixelSize(size);
      fits = QFontMetrics(shown).horizontalAdvance(text) <= room;
    }
  }
  if (box.font() != shown) box.setFont(shown);
  if (fits) {
    box.setText(text);
    box.setToolTip(tooltip);
  } else {
    const Qt::TextElideMode mode = cut == CutAt::kMiddle ? Qt::ElideMiddle : Qt::ElideRight;
    box.setText(QFontMetrics(shown).elidedText(text, mode, room));
    box.setToolTip(tooltip.isEmpty() ? text : text + QLatin1Char('\n') + tooltip);
  }
  box.setCursorPosition(0);
}

}  // namespace morvik::gui
