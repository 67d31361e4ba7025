// The preview's picture: scaled to fit, zoomed with the wheel (around the pointer), "+" and "-",
// back to fit with "0" or a double click, dragged when larger than the view. The spoiled parts
// are hatched again in screen pixels over the picture, so the hatching stays fine at any zoom.
// Without a picture it shows a message (why there is none) in its middle.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <QWidget>

namespace morvik::gui {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // A picture of another size than the one shown is fitted to the view; one of the same size
  // (the same file with more fragments) keeps the zoom.
  void ShowPicture(const QImage& image, const QRegion& spoiled);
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
  // Zooms by factor, keeping the picture point under at where it is.
  void ZoomBy(double factor, QPointF at);
  void KeepInView();

  QImage image_;
  QRegion spoiled_;
  QString message_;
  double zoom_ = 0;  // screen pixels per picture pixel; 0: fitted
  QPointF centre_;   // the picture point in the view's middle while zoomed
  QPointF dragFrom_;
  bool dragging_ = false;
};

}  // namespace morvik::gui
