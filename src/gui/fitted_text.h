// Texts in boxes of a fixed width that must never be read wrongly: a text that does not fit is
// drawn in a smaller font, down to a legible least size; one that still does not fit shows an
// ellipsis where it is cut and gives the whole text as its tooltip.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

namespace morvik::gui {

inline constexpr int kLeastFittedPixelSize = 8;

enum class CutAt { kEnd, kMiddle };

// The pixels a single-line text box has for its text.
int TextRoom(const QLineEdit& box);

// Shows text in box: in font when it fits, else in the largest smaller size that fits (when
// shrinking is allowed), else cut with an ellipsis. The tooltip is the given one, after the whole
// text on a line of its own when the text is cut. A box of a fixed size that shows the text so
// already is not touched.
void ShowFitted(QLineEdit& box, const QString& text, const QFont& font, bool shrink, CutAt cut,
                const QString& tooltip = {});

}  // namespace morvik::gui
