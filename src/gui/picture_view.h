// The preview's picture: scaled to fit, zoomed with the wheel (around the pointer), "+" and "-",
// back to fit with "0" or a double click, dragged when larger than the view. The spoiled parts
// are hatched again in screen pixels over the picture, so the hatching stays fine at any zoom.
// Without a picture it shows a message (why there is none) in its middle. What it shows is drawn
// once into a cached image of the view's size and copied from there on every repaint, until the
// picture, the zoom or the view's size change; fitted, it copies a picture already scaled away
// from the window's thread.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QWidget>

namespace morvik::gui {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // A picture of another size than the one shown is fitted to the view; one of the same size
  // (the same file with more fragments) keeps the zoom. fitted: the picture made by Fitted() for
  // this view, used while it fits.
  void ShowPicture(const QImage& image, const QRegion& spoiled, const QImage& fitted = {});
  void ShowMessage(const QString& message);

  void ZoomIn();
  void ZoomOut();
  void Fit();

  const QImage& Picture() const { return image_; }
  const QRegion& Spoiled() const { return spoiled_; }
  const QString& Message() const { return message_; }
  // Screen pixels per picture pixel.
  double Scale() const;
  // From picture pixels to the view's pixels.
  QTransform PictureToView() const;
  // How often what the view shows was drawn into its cache (not merely copied to the screen).
  int CacheRenders() const { return cacheRenders_; }

  // Screen pixels per picture pixel for a picture fitted to a view of that size.
  static double FitScale(QSize picture, QSize view);
  // The picture scaled smoothly to fit a view of that size, ready to be copied to the screen; null
  // where fitting does not shrink it. Runs on any thread.
  static QImage Fitted(const QImage& picture, QSize view, qreal pixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  double FitScale() const;
  // The picture, its hatching and its frame into the cache, as transform places them.
  void RenderCache(const QTransform& transform);
  // Zooms by factor, keeping the picture point under at where it is.
  void ZoomBy(double factor, QPointF at);
  void KeepInView();

  QImage image_;
  QImage fitted_;
  QRegion spoiled_;
  QString message_;
  double zoom_ = 0;  // screen pixels per picture pixel; 0: fitted
  QPointF centre_;   // the picture point in the view's middle while zoomed
  QPointF dragFrom_;
  bool dragging_ = false;
  QImage cache_;
  QTransform cachedTransform_;
  bool cacheStale_ = true;
  int cacheRenders_ = 0;
};

}  // namespace morvik::gui
