#include "gui/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gui/preview_image.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kLargestScale = 32.0;
constexpr int kBorder = 4;  // between a fitted picture and the view's edge
constexpr int kMessageMargin = 12;
const QColor kFrameColour(160, 160, 160);
const QColor kMessageColour(90, 90, 90);

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(QStringLiteral("wheel, + or - to zoom; 0 or a double click to fit"));
}

void PictureView::ShowPicture(const QImage& image, const QRegion& spoiled, const QImage& fitted) {
  if (image.size() != image_.size()) zoom_ = 0;
  image_ = image;
  fitted_ = fitted;
  spoiled_ = spoiled;
  cacheStale_ = true;
  message_.clear();
  KeepInView();
  update();
}

void PictureView::ShowMessage(const QString& message) {
  image_ = QImage();
  fitted_ = QImage();
  cache_ = QImage();
  cacheStale_ = true;
  spoiled_ = QRegion();
  message_ = message;
  zoom_ = 0;
  update();
}

double PictureView::FitScale(QSize picture, QSize view) {
  if (picture.isEmpty()) return 1.0;
  const double room = std::max(1, view.width() - 2 * kBorder);
  const double height = std::max(1, view.height() - 2 * kBorder);
  return std::min({room / picture.width(), height / picture.height(), kLargestScale});
}

QImage PictureView::Fitted(const QImage& picture, QSize view, qreal pixelRatio) {
  const double scale = FitScale(picture.size(), view) * pixelRatio;
  if (picture.isNull() || scale >= 1.0) return {};
  const QSize size(std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
                   std::max(1, static_cast<int>(std::lround(picture.height() * scale))));
  QImage fitted = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  fitted.setDevicePixelRatio(pixelRatio);
  return fitted;
}

double PictureView::FitScale() const {
  return image_.isNull() ? 1.0 : FitScale(image_.size(), size());
}

double PictureView::Scale() const {
  return zoom_ > 0 ? zoom_ : FitScale();
}

QTransform PictureView::PictureToView() const {
  const double scale = Scale();
  const QPointF centre = zoom_ > 0 ? centre_ : QPointF(image_.width() / 2.0, image_.height() / 2.0);
  // Whole pixels, so that a picture zoomed in keeps sharp pixel edges.
  QTransform transform;
  transform.translate(std::round(width() / 2.0 - centre.x() * scale),
                      std::round(height() / 2.0 - centre.y() * scale));
  // QTransform applies the step added last first: a point is scaled, then moved, so the rounded
  // offset is not scaled.
  transform.scale(scale, scale);
  return transform;
}

void PictureView::ZoomIn() {
  ZoomBy(kZoomStep, QPointF(rect().center()));
}

void PictureView::ZoomOut() {
  ZoomBy(1.0 / kZoomStep, QPointF(rect().center()));
}

void PictureView::Fit() {
  zoom_ = 0;
  update();
}

void PictureView::ZoomBy(double factor, QPointF at) {
  if (image_.isNull()) return;
  const QPointF picturePoint = PictureToView().inverted().map(at);
  const double fit = FitScale();
  // A picture fitted at 0.25 zooms between 0.25 and 32, one fitted at 4 between 1 and 32.
  const double scale =
      std::clamp(Scale() * factor, std::min(fit, 1.0), std::max(fit, kLargestScale));
  zoom_ = scale;
  // In a view 400 wide, picture point 100 under x = 300 at scale 2 gives centre 100 - (300 - 200)
  // / 2 = 50.
  centre_ = picturePoint - (at - QPointF(width() / 2.0, height() / 2.0)) / scale;
  KeepInView();
  update();
}

void PictureView::KeepInView() {
  if (zoom_ <= 0 || image_.isNull()) return;
  const auto clampAxis = [this](double centre, int pictureSize, int viewSize) {
    const double half = viewSize / (2.0 * zoom_);
    // A picture that fits along this axis is centred. Past this line its size exceeds 2 * half, so
    // the clamp's bounds are in order.
    if (pictureSize * zoom_ <= viewSize) return pictureSize / 2.0;
    return std::clamp(centre, half, pictureSize - half);
  };
  centre_ = QPointF(clampAxis(centre_.x(), image_.width(), width()),
                    clampAxis(centre_.y(), image_.height(), height()));
}

void PictureView::RenderCache(const QTransform& transform) {
  const qreal ratio = devicePixelRatioF();
  cache_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);  // opaque: a plain copy
  cache_.setDevicePixelRatio(ratio);
  QPainter painter(&cache_);
  painter.fillRect(rect(), kBackgroundColour);
  const QRectF shown = transform.mapRect(QRectF(image_.rect()));
  const double scale = Scale() * ratio;
  const QSize fittedSize(static_cast<int>(std::lround(image_.width() * scale)),
                         static_cast<int>(std::lround(image_.height() * scale)));
  if (zoom_ <= 0 && !fitted_.isNull() && fitted_.size() == fittedSize &&
      fitted_.devicePixelRatio() == ratio) {
    painter.drawImage(shown.topLeft(), fitted_);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Scale() < 1.0);
    painter.drawImage(shown, image_);
  }
  PaintHatching(painter, transform.map(spoiled_));
  painter.setPen(kFrameColour);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(shown.adjusted(-1, -1, 0, 0));
  cachedTransform_ = transform;
  cacheStale_ = false;
  ++cacheRenders_;
}

void PictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackgroundColour);
    painter.setPen(kMessageColour);
    painter.drawText(
        rect().adjusted(kMessageMargin, kMessageMargin, -kMessageMargin, -kMessageMargin),
        Qt::AlignCenter | Qt::TextWordWrap, message_);
    return;
  }
  const QTransform transform = PictureToView();
  if (cacheStale_ || transform != cachedTransform_ ||
      cache_.deviceIndependentSize() != QSizeF(size()) ||
      cache_.devicePixelRatio() != devicePixelRatioF()) {
    RenderCache(transform);
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), cache_);
}

void PictureView::wheelEvent(QWheelEvent* event) {
  // A wheel notch is 120 units; finer wheels send parts of it, and two half steps multiply to one
  // kZoomStep.
  const double steps = event->angleDelta().y() / 120.0;
  if (image_.isNull() || steps == 0) {
    event->ignore();
    return;
  }
  ZoomBy(std::pow(kZoomStep, steps), event->position());
  event->accept();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || zoom_ <= 0) return QWidget::mousePressEvent(event);
  dragging_ = true;
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  centre_ -= (event->position() - dragFrom_) / zoom_;
  // Measured from the last move, not the press, so the picture follows at once when the pointer
  // turns back from a clamped edge.
  dragFrom_ = event->position();
  KeepInView();
  update();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  unsetCursor();
}

void PictureView::mouseDoubleClickEvent(QMouseEvent*) {
  Fit();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomIn();
      break;
    case Qt::Key_Minus:
      ZoomOut();
      break;
    case Qt::Key_0:
      Fit();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace morvik::gui
