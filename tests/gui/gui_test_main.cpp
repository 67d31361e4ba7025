// The window's tests need a QApplication; they run on the offscreen platform unless told
// otherwise, so they need no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "gui/window_style.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  morvik::gui::ApplyWindowStyle(app);
  return RUN_ALL_TESTS();
}
