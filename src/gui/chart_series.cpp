#include "gui/chart_series.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace morvik::gui {

namespace {

constexpr double kBarShare = 0.75;       // of the room between a bar and its nearest neighbour
constexpr double kNarrowestBarRoom = 4;  // pixels: bars with less room have no gap between them

int Pixel(double coordinate) {
  return static_cast<int>(std::lround(std::clamp(coordinate, -1e6, 1e6)));
}

}  // namespace

ChartSeries::ChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis) {}

double ChartSeries::selectTest(const QPointF&, bool, QVariant*) const {
  return -1;  // the series is never selected
}

QCPRange ChartSeries::getKeyRange(bool& foundRange, QCP::SignDomain) const {
  foundRange = rows_.Size() > 0;
  const auto [lowest, highest] = rows_.KeyRange();
  return QCPRange(lowest, highest);
}

QCPRange ChartSeries::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
  const auto range = rows_.ValueRange(-INFINITY, INFINITY);
  foundRange = range.has_value();
  return range ? QCPRange(range->first, range->second) : QCPRange();
}

std::vector<std::size_t> ChartSeries::RowsShown(double lower, double upper) const {
  const auto [from, to] = rows_.RowsBetween(lower, upper);
  std::vector<std::size_t> shown;
  if (rows_.KeysAscend()) {
    // One more row on each side, so that a line runs on to the edges of the plot.
    for (std::size_t row = from > 0 ? from - 1 : 0; row < std::min(to + 1, rows_.Size()); ++row)
      shown.push_back(row);
    return shown;
  }
  for (std::size_t row = from; row < to; ++row) {
    const double key = rows_.Key(row);
    if (key >= lower && key <= upper) shown.push_back(row);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [this](std::size_t a, std::size_t b) { return rows_.Key(a) < rows_.Key(b); });
  return shown;
}

void ChartSeries::draw(QCPPainter* painter) {
  lastDrawing_ = Drawing::kEmpty;
  if (mKeyAxis.isNull() || mValueAxis.isNull() || rows_.Size() == 0) return;
  const QRect plot = mKeyAxis->axisRect()->rect();
  const QCPRange keys = mKeyAxis->range();
  left_ = plot.left();
  const std::int64_t most = rows_.Gather(keys.lower, keys.upper, plot.width(), columns_);
  if (leader_ != nullptr ? leader_->DrewColumns() : most > 1) {
    lastDrawing_ = bars_ ? Drawing::kColumnBars : Drawing::kColumnLine;
    if (bars_)
      DrawColumnBars(painter);
    else
      DrawColumnLine(painter);
    return;
  }
  lastDrawing_ = bars_ ? Drawing::kBars : Drawing::kLine;
  const std::vector<std::size_t> shown = RowsShown(keys.lower, keys.upper);
  if (bars_)
    DrawBars(painter, shown);
  else
    DrawLine(painter, shown);
}

int ChartSeries::BarBase() const {
  const QCPRange range = mValueAxis->range();
  const double base = barsOnZero_ ? std::clamp(0.0, range.lower, range.upper) : range.lower;
  return Pixel(mValueAxis->coordToPixel(base));
}

void ChartSeries::DrawBars(QCPPainter* painter, const std::vector<std::size_t>& shown) const {
  painter->setAntialiasing(false);
  const int base = BarBase();
  for (const std::size_t row : shown) {
    const double value = rows_.Value(row);
    if (std::isnan(value)) continue;
    // Bars take a share of the room to their nearer neighbour, so that they never overlap.
    const double at = mKeyAxis->coordToPixel(rows_.Key(row));
    const double before = row > 0 ? mKeyAxis->coordToPixel(rows_.Key(row - 1)) : -INFINITY;
    const double after =
        row + 1 < rows_.Size() ? mKeyAxis->coordToPixel(rows_.Key(row + 1)) : INFINITY;
    double room = std::min(std::abs(at - before), std::abs(after - at));
    if (!std::isfinite(room)) room = mKeyAxis->axisRect()->width();
    // From the base to the value, up for a value above the base and down for one below.
    const int end = Pixel(mValueAxis->coordToPixel(value));
    const int top = std::min(end, base);
    const int bottom = std::max(end, base);
    if (room < kNarrowestBarRoom) {
      // Too narrow for a gap of its own: bars meet halfway to their neighbours, which fills
      // the plot evenly instead of in stripes of one-pixel bars and gaps.
      const int left = Pixel(std::isfinite(before) ? (before + at) / 2 : at - room / 2);
      const int right = Pixel(std::isfinite(after) ? (at + after) / 2 : at + room / 2);
      painter->fillRect(QRect(left, top, std::max(1, right - left), bottom - top + 1), mBrush);
      painter->fillRect(QRect(left, end, std::max(1, right - left), 1), mPen.color());
      continue;
    }
    const int width = Pixel(room * kBarShare);
    const int left = Pixel(at - width / 2.0);
    painter->fillRect(QRect(left, top, width, bottom - top + 1), mBrush);
    painter->setPen(QPen(mPen.color(), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(left, top, width - 1, bottom - top));
  }
}

void ChartSeries::DrawColumnBars(QCPPainter* painter) const {
  painter->setAntialiasing(false);
  const int base = BarBase();
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const ChartColumn& column = columns_[c];
    if (column.rows == 0) continue;
    const int x = left_ + static_cast<int>(c);
    // The column reaches from the base to the farthest of its rows on either side of it.
    const int high = Pixel(mValueAxis->coordToPixel(column.high));
    const int low = Pixel(mValueAxis->coordToPixel(column.low));
    const int top = std::min(high, base);
    const int bottom = barsOnZero_ ? std::max(low, base) : base;
    painter->fillRect(QRect(x, top, 1, bottom - top + 1), mBrush);
    // The ends of the column away from the base, drawn sharp.
    if (high <= base) painter->fillRect(QRect(x, high, 1, 1), mPen.color());
    if (barsOnZero_ && low > base) painter->fillRect(QRect(x, low, 1, 1), mPen.color());
  }
}

std::optional<QPointF> ChartSeries::HalfwayTo(std::size_t row, std::size_t neighbour) const {
  // The leader's row, where this series has a gap; rows that the leader does not join stay apart.
  const ChartRows& all = leader_->rows_;
  if (neighbour >= all.Size() || !all.KeysAscend()) return std::nullopt;
  const double value = all.Value(neighbour);
  const double from = rows_.Key(std::min(row, neighbour));
  const double to = rows_.Key(std::max(row, neighbour));
  if (std::isnan(value) || !Joined(from, to)) return std::nullopt;
  const QPointF here(mKeyAxis->coordToPixel(rows_.Key(row)),
                     mValueAxis->coordToPixel(rows_.Value(row)));
  const QPointF there(mKeyAxis->coordToPixel(all.Key(neighbour)), mValueAxis->coordToPixel(value));
  return (here + there) / 2;
}

void ChartSeries::DrawLine(QCPPainter* painter, const std::vector<std::size_t>& shown) const {
  painter->setAntialiasing(true);
  QPen pen(mPen.color(), penPixels_);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter->setPen(pen);
  QPolygonF piece;
  double lastKey = 0;
  std::size_t lastRow = 0;
  const auto drawPiece = [&] {
    // Rows marked over a leader's line take the line halfway to their neighbours in their colour,
    // so that the line is coloured where it is marked and not joined by the leader's thin pen.
    if (leader_ != nullptr && !piece.isEmpty()) {
      if (const auto after = HalfwayTo(lastRow, lastRow + 1)) piece.append(*after);
    }
    if (piece.size() == 1) painter->drawPoint(piece.front());  // a row on its own: a dot
    if (piece.size() > 1) painter->drawPolyline(piece);
    piece.clear();
  };
  for (const std::size_t row : shown) {
    const double value = rows_.Value(row);
    const double key = rows_.Key(row);
    if (std::isnan(value) || (!piece.isEmpty() && !Joined(lastKey, key))) drawPiece();
    if (std::isnan(value)) continue;
    if (leader_ != nullptr && piece.isEmpty() && row > 0) {
      if (const auto before = HalfwayTo(row, row - 1)) piece.append(*before);
    }
    piece.append(QPointF(mKeyAxis->coordToPixel(key), mValueAxis->coordToPixel(value)));
    lastKey = key;
    lastRow = row;
  }
  drawPiece();
}

void ChartSeries::DrawColumnLine(QCPPainter* painter) const {
  // Each column is the line's vertical stroke over the column's extremes and the value where
  // the line came from; filled rectangles, since stroking a path of thousands of such strokes
  // with a wide pen costs seconds.
  painter->setAntialiasing(false);
  const int half = penPixels_ / 2;
  const ChartColumn* before = nullptr;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const ChartColumn& column = columns_[c];
    if (column.rows == 0) {
      before = nullptr;
      continue;
    }
    double low = column.low;
    double high = column.high;
    if (before != nullptr && Joined(before->lastKey, column.firstKey)) {
      low = std::min(low, before->lastValue);
      high = std::max(high, before->lastValue);
    }
    const int top = Pixel(mValueAxis->coordToPixel(high)) - half;
    const int bottom = Pixel(mValueAxis->coordToPixel(low)) - half + penPixels_;
    painter->fillRect(QRect(left_ + static_cast<int>(c) - half, top, penPixels_, bottom - top),
                      mPen.color());
    before = &column;
  }
}

void ChartSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->setAntialiasing(false);
  if (bars_) {
    painter->fillRect(rect, mBrush);
    painter->setPen(QPen(mPen.color(), 1));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    return;
  }
  painter->setPen(QPen(mPen.color(), penPixels_));
  painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

}  // namespace morvik::gui
