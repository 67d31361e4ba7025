// The snapshot: the client area without its button as a BMP file, then a PNG image of at most
// 256 colours with the window background transparent.
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/window_capture.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

// Checks the snapshot in two stages: first the conversion to a palette image on a made-up picture,
// then the whole path from the button to the two files on disk. Both rest on this colour: pixels
// that have it must turn transparent, and the others must stay opaque. In the second test the BMP
// file, once its size and the button's area are checked, serves as the reference for the PNG file.
const QColor kBackground(240, 240, 240);

TEST(IndexedPictureTest, KeepsTheBackgroundTransparentAndAtMost256Colours) {
  // A ramp of 1024 colours beside the background.
  QImage picture(64, 32, QImage::Format_RGB32);
  picture.fill(kBackground);
  // Red and blue add up to 255 in the ramp, while the background needs 480, so no ramp colour can
  // be mistaken for it. The lower 16 rows stay background.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 16, 255 - x * 4));

  const QImage indexed = ToIndexedWithTransparentBackground(picture);
  ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
  EXPECT_LE(indexed.colorCount(), 256);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb was = picture.pixel(x, y);
      const QRgb now = indexed.pixel(x, y);
      if (QColor(was) == kBackground) {
        ASSERT_EQ(qAlpha(now), 0) << x << "," << y;
      } else {
        ASSERT_EQ(qAlpha(now), 255) << x << "," << y;
        // Transparency takes a palette entry, leaving at most 255 for 1024 colours, so neighbours
        // must merge. The three channels together may be off by 48, three steps of the green ramp.
        EXPECT_LE(std::abs(qRed(now) - qRed(was)) + std::abs(qGreen(now) - qGreen(was)) +
                      std::abs(qBlue(now) - qBlue(was)),
                  48)
            << x << "," << y;
      }
    }
  }
}

TEST_F(WindowTest, TheSnapshotButtonSavesTheClientAreaWithoutItselfAsBmpAndPng) {
  OpenKiss({Example("pass.kss")});
  auto* button = Find<QPushButton>("SnapshotButton");
  ASSERT_NE(button, nullptr);
  // Taken in client area coordinates, which are also those of the saved picture.
  const QRect buttonArea(button->mapTo(&Window().ClientArea(), QPoint(0, 0)), button->size());

  QTest::mouseClick(button, Qt::LeftButton);

  const std::string bmp = home.File("pass.bmp");
  const std::string png = home.File("pass.png");
  ASSERT_TRUE(std::filesystem::exists(bmp));
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(Find<QLineEdit>("StatusLine")->text().toStdString(), png + " converted and saved");
  // The button is missing from the picture but must be on screen again afterwards.
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(messages.shown.empty());

  const QImage picture(QString::fromStdString(bmp), "BMP");
  ASSERT_EQ(picture.size(), Window().ClientArea().size());
  // bottom() and right() are the last row and column inside the rectangle, hence <=.
  for (int y = buttonArea.top(); y <= buttonArea.bottom(); ++y)
    for (int x = buttonArea.left(); x <= buttonArea.right(); ++x)
      ASSERT_EQ(picture.pixelColor(x, y), kBackground) << "button at " << x << "," << y;

  const QImage image(QString::fromStdString(png), "PNG");
  ASSERT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_LE(image.colorCount(), 256);
  ASSERT_EQ(image.size(), picture.size());
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool background = picture.pixelColor(x, y) == kBackground;
      // Works both ways: background must be transparent, and nothing else may be.
      ASSERT_EQ(qAlpha(image.pixel(x, y)) == 0, background) << x << "," << y;
      opaque += background ? 0 : 1;
    }
  }
  // An empty snapshot would pass the comparison above, so a fair amount of content is required.
  EXPECT_GT(opaque, 10000);
}

}  // namespace
}  // namespace morvik::gui::testing
