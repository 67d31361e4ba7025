/*
 * Sets the application's style, palette and default font, and builds the fonts for the different
 * kinds of text. ApplyWindowStyle needs an existing QApplication and starts the palette from the
 * style it has just set. The font functions build a new QFont at each call from a family, a pixel
 * size and at times a weight or stretch.
 */
#include "gui/window_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace morvik::gui {

namespace {

constexpr int kPlainPixels = 11;
constexpr int kChannelPixels = 10;
constexpr int kGroupCaptionPixels = 10;
constexpr int kChartCaptionPixels = 13;
constexpr int kMonospacePixels = 11;

QFont SansSerif(int pixels) {
  QFont font(QStringLiteral("Sans Serif"));
  // The hint steers the font matching when no family of that name is installed.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

void ApplyWindowStyle(QApplication& app) {
  // setStyle takes ownership of the style; where Fusion is not available the current one stays.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  QPalette palette = app.style()->standardPalette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, kBackgroundColour);
    palette.setColor(group, QPalette::Button, kBackgroundColour);
    palette.setColor(group, QPalette::Base, Qt::white);
    palette.setColor(group, QPalette::AlternateBase, kBackgroundColour);
  }
  // Disabled is left out, so that disabled text keeps the style's own colour.
  palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
  palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
  app.setPalette(palette);
  app.setFont(PlainFont());
}

QFont PlainFont() {
  return SansSerif(kPlainPixels);
}

QFont BoldFont() {
  QFont font = PlainFont();
  font.setBold(true);
  return font;
}

QFont ChannelFont() {
  QFont font = SansSerif(kChannelPixels);
  font.setStretch(QFont::SemiCondensed);
  return font;
}

QFont GroupCaptionFont() {
  QFont font = SansSerif(kGroupCaptionPixels);
  font.setBold(true);
  return font;
}

QFont ChartCaptionFont() {
  QFont font = SansSerif(kChartCaptionPixels);
  font.setBold(true);
  return font;
}

QFont MonospaceFont() {
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(kMonospacePixels);
  return font;
}

}  // namespace morvik::gui
