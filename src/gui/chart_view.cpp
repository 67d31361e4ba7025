#include "gui/chart_view.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/qt_text.h"
#include "gui/window_style.h"
#include "text/time_text.h"

namespace morvik::gui {

namespace {

const QColor kSeriesColour(0, 64, 160);
const QColor kBarFill(64, 128, 224);
const QColor kGridColour(220, 220, 220);
const QColor kMarkerColour(200, 30, 30);
constexpr int kTickLabelPixels = 10;
constexpr int kLabelGap = 6;
constexpr std::size_t kLabelsMeasured = 64;
constexpr int kPenUnitsPerPixel = 25;
constexpr double kValueMargin = 0.05;  // of the values' span, above and below them
// The narrowest part of the row axis the wheel zooms to.
constexpr double kFewestRowsShown = 5;
constexpr double kShortestTimeShown = 60;
// Records further apart than this belong to different passes: a line does not join them.
constexpr double kPassGapSeconds = 600;
constexpr double kTimePadding = 30;   // seconds left free at each end of a time axis
constexpr int kHoverPixels = 4;       // how near a row the mouse must be to show it
constexpr int kAxisTitlePadding = 1;  // between the row axis' labels and its title

// Date and time ticks whose labels, like the row labels, are not repeated: a label equal to the
// one before it is left out.
class DistinctDateTimeTicker : public QCPAxisTickerDateTime {
 protected:
  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                     QChar formatChar, int precision) override {
    QVector<QString> labels =
        QCPAxisTickerDateTime::createLabelVector(ticks, locale, formatChar, precision);
    QString shownBefore;
    for (QString& label : labels) {
      if (label == shownBefore)
        label.clear();
      else
        shownBefore = label;
    }
    return labels;
  }
};

// The format of time labels for a span of seconds: as fine as the ticks it gets.
QString TimeFormat(double span) {
  // The bounds are inclusive: 3600 s still shows seconds, 3601 s only hours and minutes, and from
  // 21601 s the date comes in.
  if (span <= 3600) return QStringLiteral("hh:mm:ss");
  if (span <= 6 * 3600) return QStringLiteral("hh:mm");
  if (span <= 60 * 86400.0) return QStringLiteral("MM-dd hh:mm");
  return QStringLiteral("yyyy-MM-dd");
}

}  // namespace

// Integer division makes steps of 25 units: 1 gives 1 + 0 pixels, 30 gives 1 + 1 and 50 gives 1 +
// 2. A negative width counts as 0, so the result is at least 1.
int ChartView::PenPixels(int penWidth) {
  return 1 + std::max(0, penWidth) / kPenUnitsPerPixel;
}

ChartView::ChartView(QWidget* parent) : QCustomPlot(parent) {
  setToolTip(QStringLiteral("graphical value"));
  setBackground(QBrush(kBackgroundColour));
  axisRect()->setBackground(QBrush(Qt::white));

  QFont tickFont = PlainFont();
  tickFont.setPixelSize(kTickLabelPixels);
  for (QCPAxis* axis : {xAxis, yAxis}) {
    axis->setTickLabelFont(tickFont);
    axis->grid()->setPen(QPen(kGridColour, 1, Qt::DotLine));
  }
  xAxis->grid()->setVisible(false);
  rowTicker_.reset(new QCPAxisTickerText);
  timeTicker_.reset(new DistinctDateTimeTicker);
  timeTicker_->setDateTimeSpec(Qt::UTC);  // the records' times are UTC
  xAxis->setTicker(rowTicker_);
  xAxis->setSubTicks(false);

  // The eclipses lie behind the grid and the rows.
  addLayer(QStringLiteral("eclipses"), layer(QStringLiteral("background")), limAbove);
  eclipses_ = new ChartEclipses(*this, *xAxis, *layer(QStringLiteral("eclipses")));

  series_ = new ChartSeries(xAxis, yAxis);
  series_->setPen(QPen(kSeriesColour, 1));
  series_->setBrush(kBarFill);
  limitMarks_ = std::make_unique<ChartLimitMarks>(*this, *series_);

  addLayer(QStringLiteral("marker"));
  markerLayer_ = layer(QStringLiteral("marker"));
  markerLayer_->setMode(QCPLayer::lmBuffered);  // the marker moves without drawing the rows
  marker_ = new QCPItemStraightLine(this);
  marker_->setLayer(markerLayer_);
  marker_->setPen(QPen(kMarkerColour, 1));
  marker_->setAntialiased(false);
  for (QCPItemPosition* end : {marker_->point1, marker_->point2}) {
    end->setTypeX(QCPItemPosition::ptPlotCoords);
    end->setTypeY(QCPItemPosition::ptAxisRectRatio);
  }
  marker_->setVisible(false);

  setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  axisRect()->setRangeDrag(Qt::Horizontal);
  axisRect()->setRangeZoom(Qt::Horizontal);
  axisRect()->setRangeDragAxes(xAxis, nullptr);
  axisRect()->setRangeZoomAxes(xAxis, nullptr);
  connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
          &ChartView::RowRangeChanged);

  // The row axis' title says the zone of its times, when its labels are times.
  xAxis->setLabelFont(tickFont);
  xAxis->setLabelColor(kGreyText);
  xAxis->setLabelPadding(kAxisTitlePadding);

  clickTimer_.setSingleShot(true);
  connect(&clickTimer_, &QTimer::timeout, this, [this] { emit RowClicked(clickedRow_); });

  legend->setFont(tickFont);
  legend->setVisible(false);
  xAxis->setRange(WholeRange());
  yAxis->setRange(0, 1);
}

void ChartView::ReserveRightMargin(int pixels) {
  // With the right side left out of the automatic margins, the width given below holds; the zeros
  // for the other sides are replaced by computed margins.
  axisRect()->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msBottom);
  axisRect()->setMargins(QMargins(0, 0, pixels, 0));
  updateLayout();
  SetTicks();
  replot(rpQueuedRefresh);
}

void ChartView::SetTimeAxis(bool on) {
  // The wish is kept even when there is no model or it has no usable times, and Rebuild reads it
  // for the next one. The chart is redrawn only if the keys of its rows would change.
  timeAxisWanted_ = on;
  if (model_ != nullptr && keysAreTimes_ != (on && UsesTimes(*model_))) Rebuild(*model_);
}

// A drawing number of 0 never counts as the drawing shown, so such a model is rebuilt each time.
// For the same drawing with 100 rows shown, 100 rows update only the limit lines, 120 append 20,
// and 80 lead to a rebuild.
void ChartView::Show(const ChartModel& model) {
  // Only what the view keeps of the model shown is compared: that model may be gone.
  const bool sameDrawing = model_ != nullptr && model.drawing != 0 && model.drawing == drawing_ &&
                           model.type == shownType_ && model.penWidth == shownPenWidth_ &&
                           model.legend == shownLegend_;
  const std::size_t shownRows = series_->Rows().Size();
  // Set before the early return as well: an unchanged drawing may come in another object, and the
  // labels are read from the latest one.
  model_ = &model;
  if (sameDrawing && model.rows.size() == shownRows) {
    if (limitMarks_->ShowLines(model.limitLines)) {
      FitValues();
      replot(rpQueuedRefresh);
    }
    return;
  }
  // If the new rows make times usable or unusable, the keys of the rows already drawn change too,
  // which appending cannot do; that case goes on to Rebuild.
  if (sameDrawing && model.rows.size() > shownRows &&
      keysAreTimes_ == (timeAxisWanted_ && UsesTimes(model))) {
    Append(model);
    return;
  }
  Rebuild(model);
}

bool ChartView::UsesTimes(const ChartModel& model) const {
  // A time axis needs one time for each row: 100 rows with 99 times are spaced by row number.
  return !model.times.empty() && model.times.size() == model.rows.size();
}

std::span<const double> ChartView::KeysOf(const ChartModel& model) const {
  if (!keysAreTimes_) return {};
  return model.times;
}

void ChartView::Rebuild(const ChartModel& model) {
  updateLayout();
  // The part the user zoomed to stays for another drawing of the same rows (another channel,
  // bars or a line); rows of another load show whole.
  const bool zoomed = series_->Rows().Size() > 0 && !WholeRangeShown() &&
                      series_->Rows().Size() == model.rows.size();
  const bool keysWereTimes = keysAreTimes_;
  const QCPRange zoom = xAxis->range();

  keysAreTimes_ = timeAxisWanted_ && UsesTimes(model);
  drawing_ = model.drawing;
  shownType_ = model.type;
  shownPenWidth_ = model.penWidth;
  shownLegend_ = model.legend;
  series_->Rows().Assign(model.rows, KeysOf(model));
  series_->SetBars(model.type == ChartType::kBar);
  barsOnZero_ = model.type == ChartType::kBar && model.barsOnZero;
  series_->SetBarsOnZero(barsOnZero_);
  penPixels_ = PenPixels(model.penWidth);
  series_->SetPenPixels(penPixels_);
  series_->SetJoinDistance(keysAreTimes_ ? kPassGapSeconds : INFINITY);
  limitMarks_->DrawLike(model.type == ChartType::kBar, barsOnZero_, penPixels_,
                        keysAreTimes_ ? kPassGapSeconds : INFINITY);
  limitMarks_->MarkRows(model.rows, model.rowLevels, KeysOf(model));
  limitMarks_->ShowLines(model.limitLines);
  eclipses_->Show(model, keysAreTimes_);

  labelWidth_ = 1;
  labelsMeasured_ = 0;
  MeasureLabels(model);

  series_->removeFromLegend();
  const bool withLegend = !model.legend.empty() && !model.rows.empty();
  if (withLegend) {
    series_->setName(FromCore(model.legend));
    series_->addToLegend();
  }
  legend->setVisible(withLegend);
  ShowTimeZone(model);

  const QCPRange whole = WholeRange();
  const bool keepZoom = zoomed && keysWereTimes == keysAreTimes_ && zoom.lower >= whole.lower &&
                        zoom.upper <= whole.upper;
  RowRangeChanged(keepZoom ? zoom : whole);
  PlaceMarker();
  replot(rpQueuedRefresh);
}

void ChartView::MeasureLabels(const ChartModel& model) {
  // A chart drawn before its first rows came (a live link) measures them as they come.
  if (labelsMeasured_ >= kLabelsMeasured || labelsMeasured_ >= model.labels.size()) return;
  const QFontMetrics metrics(xAxis->tickLabelFont());
  int widest = labelWidth_ - kLabelGap;
  for (; labelsMeasured_ < model.labels.size() && labelsMeasured_ < kLabelsMeasured;
       ++labelsMeasured_) {
    widest = std::max(widest, metrics.horizontalAdvance(FromCore(model.labels[labelsMeasured_])));
  }
  labelWidth_ = std::max(1, widest) + kLabelGap;
}

void ChartView::ShowTimeZone(const ChartModel& model) {
  const QString zone = model.rows.empty() ? QString() : FromCore(model.labelTimeZone);
  if (zone == timeZone_) return;
  timeZone_ = zone;
  xAxis->setLabel(zone.isEmpty() ? QString() : QStringLiteral("time (%1)").arg(zone));
  updateLayout();
}

void ChartView::Append(const ChartModel& model) {
  const bool whole = WholeRangeShown();
  MeasureLabels(model);
  ShowTimeZone(model);
  const std::size_t shownRows = series_->Rows().Size();
  series_->Rows().Assign(model.rows, KeysOf(model), shownRows);
  limitMarks_->MarkRows(model.rows, model.rowLevels, KeysOf(model), shownRows);
  limitMarks_->ShowLines(model.limitLines);
  eclipses_->Show(model, keysAreTimes_);
  // A view of the whole range goes on showing all rows; a zoomed one stays where it is.
  RowRangeChanged(whole ? WholeRange() : xAxis->range());
  PlaceMarker();
  replot(rpQueuedRefresh);
}

// Row keys get half a row free at each side, so 10 rows span 0.5 to 10.5. Times get the larger of
// 30 s and 1 % of their span at each end: 30 s for a span of 600 s, 100 s for 10000 s. The result
// has a size above 0 even without rows or with a single time.
QCPRange ChartView::WholeRange() const {
  const ChartRows& rows = series_->Rows();
  if (rows.Size() == 0) return QCPRange(0.5, 1.5);
  if (!keysAreTimes_) return QCPRange(0.5, static_cast<double>(rows.Size()) + 0.5);
  const auto [lowest, highest] = rows.KeyRange();
  const double padding = std::max(kTimePadding, (highest - lowest) * 0.01);
  return QCPRange(lowest - padding, highest + padding);
}

bool ChartView::WholeRangeShown() const {
  const QCPRange whole = WholeRange();
  const QCPRange shown = xAxis->range();
  // RowRangeChanged sets the upper end as lower + size, and rounding there may miss the exact end;
  // the tolerance keeps that from looking like a zoom.
  const double tolerance = whole.size() * 1e-9;
  return std::abs(shown.lower - whole.lower) <= tolerance &&
         std::abs(shown.upper - whole.upper) <= tolerance;
}

void ChartView::ShowWholeRange() {
  RowRangeChanged(WholeRange());
  replot(rpQueuedRefresh);
}

void ChartView::RowRangeChanged(const QCPRange& range) {
  if (holdingRange_) return;
  const QCPRange whole = WholeRange();
  // With fewer than five rows, or a short time axis, the whole range is itself the narrowest. This
  // also keeps the lower bound of the clamp below from exceeding its upper one.
  const double narrowest =
      std::min(whole.size(), keysAreTimes_ ? kShortestTimeShown : kFewestRowsShown);
  // The size is limited first, then the range is moved inside the rows. With 100 rows (0.5 to
  // 100.5), a wanted 98 to 110 keeps its size of 12 and becomes 88.5 to 100.5, while 10 to 12 is
  // widened to 10 to 15.
  const double size = std::clamp(range.size(), narrowest, whole.size());
  const double lower = std::clamp(range.lower, whole.lower, whole.upper - size);
  // setRange signals rangeChanged, which calls this method again; the flag makes that inner call
  // return, so the axis and ticks are set once, after the final range.
  holdingRange_ = true;
  xAxis->setRange(lower, lower + size);
  holdingRange_ = false;
  FitValues();
  SetTicks();
}

void ChartView::FitValues() {
  const QCPRange shown = xAxis->range();
  const auto values = series_->Rows().ValueRange(shown.lower, shown.upper);
  if (!values) {
    yAxis->setRange(0, 1);
    return;
  }
  const double span = values->second - values->first;
  auto [low, high] = limitMarks_->WithBoundsNear(
      values->first, values->second,
      span > 0 ? span : std::max(1.0, std::abs(values->second) * kValueMargin));
  if (barsOnZero_) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }
  const double margin =
      high > low ? (high - low) * kValueMargin : std::max(1.0, std::abs(high) * kValueMargin);
  // Bars that stand on zero begin at the axis' end, with no margin below (or above) zero.
  const bool fromZeroUp = barsOnZero_ && low == 0 && high > 0;
  const bool fromZeroDown = barsOnZero_ && high == 0 && low < 0;
  yAxis->setRange(fromZeroUp ? 0 : low - margin, fromZeroDown ? 0 : high + margin);
}

void ChartView::SetTicks() {
  if (keysAreTimes_) {
    if (xAxis->ticker() != timeTicker_) xAxis->setTicker(timeTicker_);
    xAxis->setTickLabelRotation(0);
    timeTicker_->setDateTimeFormat(TimeFormat(xAxis->range().size()));
    return;
  }
  if (xAxis->ticker() != rowTicker_) xAxis->setTicker(rowTicker_);
  SetRowTicks();
}

void ChartView::SetRowTicks() {
  rowTicker_->clear();
  xAxis->setTickLabelRotation(0);
  const auto rowCount = static_cast<std::int64_t>(series_->Rows().Size());
  if (rowCount == 0 || model_ == nullptr) return;
  const QCPRange shown = xAxis->range();
  const auto first = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(shown.lower)));
  const auto last =
      std::min<std::int64_t>(rowCount, static_cast<std::int64_t>(std::floor(shown.upper)));
  if (first > last) return;
  const std::int64_t visible = last - first + 1;
  const std::int64_t plotWidth = std::max(1, axisRect()->width());

  // The whole range has a tick every k rows; a zoomed part keeps about as many ticks.
  std::int64_t step = model_->labelSpacing;
  if (step > 0 && !WholeRangeShown()) {
    step = std::max<std::int64_t>(
        1, std::llround(static_cast<double>(step) * static_cast<double>(visible) /
                        static_cast<double>(rowCount)));
  } else if (step <= 0) {  // automatic: as many labels as fit side by side
    step = std::max<std::int64_t>(1, (visible * labelWidth_ + plotWidth - 1) / plotWidth);
  }
  // Ticks stand on rows 1, 1 + step, ...: panning moves them with their rows.
  const std::int64_t firstTick = first + (step - (first - 1) % step) % step;
  const std::int64_t tickCount = firstTick > last ? 0 : (last - firstTick) / step + 1;
  // Labels of a fixed spacing that would overlap stand upright; a label that repeats the one
  // before it is left out and takes no room.
  const std::vector<std::string>& labels = model_->labels;
  const auto labelAt = [&labels](std::int64_t row) {
    const auto index = static_cast<std::size_t>(row - 1);
    return index < labels.size() ? std::string_view(labels[index]) : std::string_view();
  };
  if (model_->labelSpacing > 0 && tickCount * labelWidth_ > plotWidth) {
    std::int64_t distinct = 0;
    std::string_view before;
    for (std::int64_t row = firstTick; row <= last; row += step) {
      const std::string_view label = labelAt(row);
      if (label.empty() || label == before) continue;
      ++distinct;
      before = label;
    }
    if (distinct * labelWidth_ > plotWidth) xAxis->setTickLabelRotation(90);
  }

  // A label is left out where it would run into the one shown before it: a label that repeats
  // the one before, and one too near it (labels that change every few rows).
  const QFontMetrics metrics(xAxis->tickLabelFont());
  const bool upright = xAxis->tickLabelRotation() != 0;
  std::string_view shownBefore;
  double shownAt = -INFINITY;
  int shownWidth = 0;
  for (std::int64_t row = firstTick; row <= last; row += step) {
    const std::string_view label = labelAt(row);
    if (label.empty() || label == shownBefore) {
      rowTicker_->addTick(static_cast<double>(row), QString());
      continue;
    }
    const QString text = FromCore(label);
    const double at = xAxis->coordToPixel(static_cast<double>(row));
    // Upright labels stand side by side as their lines do; others keep the gap between them.
    const int width = upright ? metrics.height() : metrics.horizontalAdvance(text) + kLabelGap;
    // Nor does a label run past the plot's right end, where the chart's controls may stand.
    const bool tooNear = at - shownAt < (shownWidth + width) / 2.0 ||
                         (!upright && at + width / 2.0 > axisRect()->right() + kLabelGap);
    rowTicker_->addTick(static_cast<double>(row), tooNear ? QString() : text);
    shownBefore = label;
    if (tooNear) continue;
    shownAt = at;
    shownWidth = width;
  }
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QCustomPlot::resizeEvent(event);
  // SetTicks spaces the labels by the width of the axis rect, so the layout must be brought up to
  // date before it.
  updateLayout();
  SetTicks();
  replot(rpQueuedRefresh);
}

void ChartView::MarkRow(std::int64_t row) {
  if (row == markedRow_) return;
  // Kept even when the chart has no such row yet: PlaceMarker hides the line until an append or a
  // rebuild brings the row in.
  markedRow_ = row;
  PlaceMarker();
  markerLayer_->replot();
}

std::int64_t ChartView::MarkedRow() const {
  return marker_->visible() ? markedRow_ : 0;
}

// Must run again after the rows or their keys change, since the same row stands at another key
// once the axis switches between row numbers and times.
void ChartView::PlaceMarker() {
  const bool shown = markedRow_ >= 1 && markedRow_ <= RowCount();
  marker_->setVisible(shown);
  if (!shown) return;
  const double key = KeyOfRow(markedRow_);
  marker_->point1->setCoords(key, 0);
  marker_->point2->setCoords(key, 1);
}

double ChartView::KeyOfRow(std::int64_t row) const {
  if (row < 1 || row > RowCount()) return std::numeric_limits<double>::quiet_NaN();
  return series_->Rows().Key(static_cast<std::size_t>(row - 1));
}

std::optional<double> ChartView::ValueOfRow(std::int64_t row) const {
  if (row < 1 || row > RowCount()) return std::nullopt;
  const double value = series_->Rows().Value(static_cast<std::size_t>(row - 1));
  if (std::isnan(value)) return std::nullopt;
  return value;
}

std::int64_t ChartView::RowAt(double x) const {
  const auto nearest = series_->Rows().Nearest(xAxis->pixelToCoord(x));
  return nearest ? static_cast<std::int64_t>(*nearest) + 1 : 0;
}

std::string ChartView::RowTime(std::size_t row) const {
  const std::string label = row < model_->labels.size() ? model_->labels[row] : std::string();
  const std::string& zone = model_->labelTimeZone;
  const auto zoned = [&zone](std::string time) { return zone.empty() ? time : time + ' ' + zone; };
  // The date as well, where the record's own time is known: the label is its time of day;
  // otherwise the label is the record's number.
  if (row < model_->times.size()) {
    const auto time = UnixTimeToDate(model_->times[row]);
    if (time && time->size() > 11 && time->substr(11) == label) return zoned(*time);
    return label;
  }
  // Without times, a label that is not empty is a time of day where the chart has a zone.
  return label.empty() ? label : zoned(label);
}

QString ChartView::HoverText(const QPoint& pos) const {
  if (model_ == nullptr || !axisRect()->rect().contains(pos)) return {};
  const std::int64_t row = RowAt(pos.x());
  if (row == 0) return {};
  const std::optional<double> value = ValueOfRow(row);
  if (!value) return {};
  // Near enough: within a few pixels, or within half the room to the next row.
  const double at = xAxis->coordToPixel(KeyOfRow(row));
  // Rows 20 pixels apart give a room of 10, so there is no dead spot between them; rows 1 pixel
  // apart keep the minimum of 4.
  double room = kHoverPixels;
  for (const std::int64_t neighbour : {row - 1, row + 1}) {
    if (neighbour >= 1 && neighbour <= RowCount())
      room = std::max(room, std::abs(xAxis->coordToPixel(KeyOfRow(neighbour)) - at) / 2);
  }
  if (std::abs(at - pos.x()) > room) return {};
  return QStringLiteral("#%1   %2   %3")
      .arg(row)
      .arg(FromCore(RowTime(static_cast<std::size_t>(row - 1))))
      .arg(FromCore(format_.AsText(*value)));
}

bool ChartView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = HoverText(help->pos());
    if (!text.isEmpty()) {
      // Shown while the mouse stays on the spot, so that a move asks for the row there.
      QToolTip::showText(help->globalPos(), text, this,
                         QRect(help->pos() - QPoint(kHoverPixels, kHoverPixels),
                               QSize(2 * kHoverPixels + 1, 2 * kHoverPixels + 1)));
      return true;
    }
  }
  // Without a row under the mouse, the tooltip event goes on to the base class, which shows the
  // general tooltip set in the constructor.
  return QCustomPlot::event(event);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  pressedAt_ = event->pos();
  QCustomPlot::mousePressEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  QCustomPlot::mouseReleaseEvent(event);
  // A click, not the end of a drag.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton &&
      (event->pos() - pressedAt_).manhattanLength() < QApplication::startDragDistance() &&
      axisRect()->rect().contains(event->pos());
  pressed_ = false;
  if (!click) return;
  const std::int64_t row = RowAt(event->pos().x());
  if (row == 0) return;
  // Told once no second click followed: the first click of a double click moves nothing.
  clickedRow_ = row;
  clickTimer_.start(QApplication::doubleClickInterval());
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  QCustomPlot::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  clickTimer_.stop();
  ShowWholeRange();
}

std::vector<int> ChartView::TickRows() const {
  std::vector<int> rows;
  // On a time axis the row ticker is off the axis but may still hold the ticks of an earlier row
  // axis, so it is not read.
  if (keysAreTimes_) return rows;
  for (auto it = rowTicker_->ticks().constBegin(); it != rowTicker_->ticks().constEnd(); ++it)
    rows.push_back(static_cast<int>(it.key()));
  return rows;
}

QString ChartView::TickLabel(int row) const {
  return rowTicker_->ticks().value(static_cast<double>(row));
}

bool ChartView::LegendShown() const {
  return legend->visible();
}

QString ChartView::TimeZoneShown() const {
  return timeZone_;
}

}  // namespace morvik::gui
