// The preview's picture view: fitted at first, zoomed by the keys and the wheel around the
// pointer, fitted again; the spoiled parts hatched in screen pixels at any zoom.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include "gui/picture_view.h"
#include "gui/preview_image.h"

namespace morvik::gui::testing {
namespace {

// Drives a picture view through key presses, a wheel event and a grab of its pixels, and checks
// the scale and the picture-to-view transform it reports. Each test makes its own 508 by 400 view
// and gives it a plain 64 by 40 picture before any input. The spoiled region is passed in picture
// pixels, while its hatching is looked for in the grabbed view's pixels.
QImage Blue(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(20, 60, 200));
  return image;
}

bool Hatched(QRgb pixel) {
  return pixel == kHatchBackground.rgb() || pixel == kHatchLines.rgb();
}

TEST(PictureView, FitsThenZoomsByKeysAroundTheMiddleAndFitsAgain) {
  PictureView view;
  view.resize(508, 400);
  view.ShowPicture(Blue(64, 40), {});
  const double fit = view.Scale();
  // The width decides the fit: 500 / 64 is 7.8125, at which the 40 rows take 312.5 of the view's
  // 400 pixels.
  EXPECT_DOUBLE_EQ(fit, 500.0 / 64);

  QTest::keyClick(&view, Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(view.Scale(), fit * 1.25);
  // The picture's middle stays in the view's middle.
  const QPointF middle = view.PictureToView().map(QPointF(32, 20));
  EXPECT_NEAR(middle.x(), 254, 1);
  EXPECT_NEAR(middle.y(), 200, 1);
  // The first press undoes the zoom above and the second goes one step below the fitted scale, so
  // fitting is not the lower limit.
  QTest::keyClick(&view, Qt::Key_Minus);
  QTest::keyClick(&view, Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(view.Scale(), fit / 1.25);
  QTest::keyClick(&view, Qt::Key_0);
  EXPECT_DOUBLE_EQ(view.Scale(), fit);
}

TEST(PictureView, TheWheelZoomsAroundThePointer) {
  PictureView view;
  view.resize(508, 400);
  view.ShowPicture(Blue(64, 40), {});
  const QPointF pointer(400, 200);
  // Taken before the event, since the zoom changes the transform; the same picture point must map
  // back to the pointer afterwards.
  const QPointF under = view.PictureToView().inverted().map(pointer);
  // Qt counts 120 units to a usual wheel notch, so this is two notches and two factors of 1.25.
  QWheelEvent wheel(pointer, view.mapToGlobal(pointer), QPoint(), QPoint(0, 2 * 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&view, &wheel);
  EXPECT_DOUBLE_EQ(view.Scale(), 500.0 / 64 * 1.25 * 1.25);
  const QPointF after = view.PictureToView().map(under);
  EXPECT_NEAR(after.x(), pointer.x(), 1);
  EXPECT_NEAR(after.y(), pointer.y(), 1);
}

TEST(PictureView, ASpoiledBandIsHatchedOnScreenAndTheRestShownAsItIs) {
  PictureView view;
  view.resize(508, 400);
  view.ShowPicture(Blue(64, 40), QRegion(0, 10, 64, 2));
  const QImage drawn = view.grab().toImage();
  const QTransform toView = view.PictureToView();
  int hatchedInBand = 0;
  for (int x = 0; x < 64; ++x) {
    // Half a pixel in x hits the column's middle, and y = 11 is halfway down the band, which
    // covers 10 to 12.
    const QPoint inBand = toView.map(QPointF(x + 0.5, 11)).toPoint();
    hatchedInBand += Hatched(drawn.pixel(inBand)) ? 1 : 0;
  }
  EXPECT_EQ(hatchedInBand, 64);
  EXPECT_EQ(QColor(drawn.pixel(toView.map(QPointF(32.5, 20.5)).toPoint())), QColor(20, 60, 200));
  // Lines as well as grey: hatching, not a grey bar.
  const QRect band = toView.mapRect(QRect(0, 10, 64, 2)).adjusted(2, 2, -2, -2);
  // The count above would also pass on plain background, as Hatched takes either colour; one line
  // pixel along the band's middle row settles it.
  bool lines = false;
  for (int x = band.left(); x < band.right(); ++x)
    lines = lines || drawn.pixel(x, band.center().y()) == kHatchLines.rgb();
  EXPECT_TRUE(lines);
}

// A repaint copies what was drawn before: the picture is scaled and hatched again only when the
// picture, the zoom or the view's size changed.
TEST(PictureView, ARepaintCopiesTheCachedPictureAndDrawsItAgainOnlyAfterAChange) {
  PictureView view;
  view.resize(508, 400);
  view.ShowPicture(Blue(2048, 2048), QRegion(0, 1000, 2048, 24));
  const QImage first = view.grab().toImage();
  EXPECT_EQ(view.CacheRenders(), 1);
  for (int repaint = 0; repaint < 3; ++repaint) EXPECT_EQ(view.grab().toImage(), first);
  EXPECT_EQ(view.CacheRenders(), 1);

  QTest::keyClick(&view, Qt::Key_Plus);
  view.grab();
  EXPECT_EQ(view.CacheRenders(), 2);
  view.resize(400, 300);
  view.grab();
  EXPECT_EQ(view.CacheRenders(), 3);
  view.ShowPicture(Blue(2048, 2048), {});
  view.grab();
  view.grab();
  EXPECT_EQ(view.CacheRenders(), 4);
}

// Fitted, the view copies the picture scaled beforehand (here told apart by its colour); zoomed,
// it scales the picture itself.
TEST(PictureView, FittedItCopiesThePictureScaledBeforehand) {
  PictureView view;
  view.resize(508, 400);
  const QImage picture = Blue(2048, 2048);
  QImage fitted = PictureView::Fitted(picture, view.size(), 1.0);
  ASSERT_EQ(fitted.size(), QSize(392, 392));
  EXPECT_EQ(QColor(fitted.pixel(100, 100)), QColor(20, 60, 200));
  fitted.fill(QColor(200, 30, 30));
  view.ShowPicture(picture, QRegion(0, 1000, 2048, 100), fitted);
  const QTransform toView = view.PictureToView();
  QImage drawn = view.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(toView.map(QPointF(500, 500)).toPoint())), QColor(200, 30, 30));
  EXPECT_TRUE(Hatched(drawn.pixel(toView.map(QPointF(1024, 1050)).toPoint())));

  QTest::keyClick(&view, Qt::Key_Plus);
  drawn = view.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(view.rect().center() + QPoint(0, -100))), QColor(20, 60, 200));
  // No scaled copy for a picture that fitting enlarges.
  EXPECT_TRUE(PictureView::Fitted(Blue(64, 40), view.size(), 1.0).isNull());
}

TEST(PictureView, WithoutAPictureItShowsTheMessage) {
  PictureView view;
  view.resize(508, 400);
  view.ShowPicture(Blue(64, 40), {});
  // The picture set before must be dropped, not just covered by the message.
  view.ShowMessage(QStringLiteral("too large to preview"));
  EXPECT_TRUE(view.Picture().isNull());
  EXPECT_EQ(view.Message(), "too large to preview");
  QTest::keyClick(&view, Qt::Key_Plus);  // nothing to zoom
}

}  // namespace
}  // namespace morvik::gui::testing
