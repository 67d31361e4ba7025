// The window's tests need a QApplication; they run on the offscreen platform unless told
// otherwise, so they need no display. Its screen is large enough for the whole window, as most
// desktops are; the tests of a small screen give the window that screen's size themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>
#include <clocale>

#include "gui/window_style.h"

namespace {

constexpr const char* kOffscreenConfig = R"({
  "synchronousWindowSystemEvents": false,
  "windowFrameMargins": true,
  "screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": 1920, "height": 1200,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]
})";

}  // namespace

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  QTemporaryFile config;
  if ((platform.isEmpty() || platform == "offscreen") && config.open()) {
    config.write(kOffscreenConfig);
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  } else if (platform.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  morvik::gui::ApplyWindowStyle(app);
  return RUN_ALL_TESTS();
}
