// The picture of the main window for a snapshot.
#pragma once

#include <optional>
#include <string>

namespace morvik {

class WindowCapture {
 public:
  virtual ~WindowCapture() = default;
  // Copies the window's client area, without the snapshot button, and saves it as a BMP file;
  // the reason when it cannot be saved.
  virtual std::optional<std::string> SaveBitmap(const std::string& path) = 0;
  // Turns the bitmap into a PNG image with the window background (240, 240, 240) transparent and
  // at most 256 colours; the reason when it cannot be made.
  virtual std::optional<std::string> ConvertToPng(const std::string& bitmapPath,
                                                  const std::string& pngPath) = 0;
};

}  // namespace morvik
