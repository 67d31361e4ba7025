// The look of the window: the Fusion style with the window background 240, 240, 240 exactly (the
// snapshot treats that colour as transparent), and the fonts of the different elements. Sizes are
// in pixels at 96 dots per inch, so the fixed layout holds whatever the screen; high-DPI screens
// scale the whole window.
#pragma once

#include <QColor>
#include <QFont>

class QApplication;

namespace morvik::gui {

inline const QColor kBackgroundColour(240, 240, 240);
inline const QColor kGreyText(128, 128, 128);

// Sets the style, palette and the plain sans-serif font of the application.
void ApplyWindowStyle(QApplication& app);

QFont PlainFont();
QFont BoldFont();
// The channel rows: names of 19 characters in about 97 pixels.
QFont ChannelFont();
// Captions of the channel groups: small and bold (drawn grey).
QFont GroupCaptionFont();
// The caption of the chart group: bold and larger than the rest of the window.
QFont ChartCaptionFont();
QFont MonospaceFont();

}  // namespace morvik::gui
