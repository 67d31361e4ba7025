// The snapshot's picture: the window's client area without the snapshot button, saved as a BMP
// file, and its PNG image made in the program itself.
#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "seams/window_capture.h"

class QWidget;

namespace morvik::gui {

// The picture with at most 256 colours, indexed, the window background (240, 240, 240) being
// the transparent colour. The other colours keep their values when there are at most 255 of them;
// more are reduced to 255 by median cut.
QImage ToIndexedWithTransparentBackground(const QImage& picture);

class WidgetCapture final : public WindowCapture {
 public:
  // clientArea: what is captured; hidden: the widget left out of the picture.
  WidgetCapture(QWidget& clientArea, QWidget& hidden) : clientArea_(clientArea), hidden_(hidden) {}

  std::optional<std::string> SaveBitmap(const std::string& path) override;
  std::optional<std::string> ConvertToPng(const std::string& bitmapPath,
                                          const std::string& pngPath) override;

 private:
  QWidget& clientArea_;
  QWidget& hidden_;
};

}  // namespace morvik::gui
