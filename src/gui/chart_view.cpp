#include "gui/chart_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

const QColor kSeriesColour(0, 64, 160);
const QColor kBarFill(64, 128, 224);
const QColor kGridColour(220, 220, 220);
constexpr int kTickLabelPixels = 10;
constexpr int kLabelGap = 6;
constexpr int kPenUnitsPerPixel = 25;

bool SameChart(const ChartModel& a, const ChartModel& b) {
  return a.type == b.type && a.penWidth == b.penWidth && a.legend == b.legend &&
         a.labelSpacing == b.labelSpacing && a.rows == b.rows && a.labels == b.labels;
}

}  // namespace

int ChartView::PenPixels(int penWidth) {
  return 1 + std::max(0, penWidth) / kPenUnitsPerPixel;
}

ChartView::ChartView(QWidget* parent) : QCustomPlot(parent) {
  setToolTip(QStringLiteral("graphical value"));
  setBackground(QBrush(kBackgroundColour));
  axisRect()->setBackground(QBrush(Qt::white));
  setNoAntialiasingOnDrag(true);

  QFont tickFont = PlainFont();
  tickFont.setPixelSize(kTickLabelPixels);
  for (QCPAxis* axis : {xAxis, yAxis}) {
    axis->setTickLabelFont(tickFont);
    axis->grid()->setPen(QPen(kGridColour, 1, Qt::DotLine));
  }
  xAxis->grid()->setVisible(false);
  ticker_.reset(new QCPAxisTickerText);
  xAxis->setTicker(ticker_);
  xAxis->setSubTicks(false);

  bars_ = new QCPBars(xAxis, yAxis);
  bars_->setWidth(0.75);
  bars_->setAntialiased(false);
  bars_->setVisible(false);
  graph_ = addGraph();
  graph_->setAdaptiveSampling(true);
  graph_->setVisible(false);

  legend->setFont(tickFont);
  legend->setVisible(false);
  xAxis->setRange(0, 1);
  yAxis->setRange(0, 1);
}

void ChartView::ReserveRightMargin(int pixels) {
  axisRect()->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msBottom);
  axisRect()->setMargins(QMargins(0, 0, pixels, 0));
  if (anyShown_) Rebuild();
}

void ChartView::Show(const ChartModel& model) {
  if (anyShown_ && Extends(model)) {
    Append(model);
    return;
  }
  if (anyShown_ && SameChart(model, shown_)) return;
  shown_ = model;
  anyShown_ = true;
  Rebuild();
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QCustomPlot::resizeEvent(event);
  if (anyShown_) {
    updateLayout();
    if (axisRect()->width() != builtForWidth_) Rebuild();
  }
}

void ChartView::Rebuild() {
  updateLayout();
  const int plotWidth = std::max(1, axisRect()->width());
  builtForWidth_ = axisRect()->width();
  const std::size_t rowCount = shown_.rows.size();
  const bool barChart = shown_.type == ChartType::kBar;

  penPixels_ = PenPixels(shown_.penWidth);
  const QPen pen(kSeriesColour, penPixels_);
  low_ = std::numeric_limits<double>::infinity();
  high_ = -low_;
  auto take = [this](double value) {
    low_ = std::min(low_, value);
    high_ = std::max(high_, value);
  };

  bars_->data()->clear();
  graph_->data()->clear();
  if (rowCount == 0) {
    drawing_ = Drawing::kEmpty;
  } else if (barChart && rowCount <= static_cast<std::size_t>(plotWidth)) {
    drawing_ = Drawing::kBars;
    QVector<QCPBarsData> data;
    data.reserve(static_cast<qsizetype>(rowCount));
    for (std::size_t r = 0; r < rowCount; ++r) {
      if (!shown_.rows[r]) continue;  // a gap
      data.append(QCPBarsData(static_cast<double>(r + 1), *shown_.rows[r]));
      take(*shown_.rows[r]);
    }
    bars_->data()->set(data, true);
    bars_->setPen(pen);
    bars_->setBrush(kBarFill);
  } else {
    // Bars of more rows than pixel columns: one impulse per row, which the graph's adaptive
    // sampling reduces to the extremes of each pixel column.
    drawing_ = barChart ? Drawing::kColumnBars : Drawing::kLine;
    QVector<QCPGraphData> data;
    data.reserve(static_cast<qsizetype>(rowCount));
    const double gap = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t r = 0; r < rowCount; ++r) {
      const double key = static_cast<double>(r + 1);
      if (shown_.rows[r]) {
        data.append(QCPGraphData(key, *shown_.rows[r]));
        take(*shown_.rows[r]);
      } else if (!barChart) {
        data.append(QCPGraphData(key, gap));  // breaks the line
      }
    }
    graph_->data()->set(data, true);
    graph_->setLineStyle(barChart ? QCPGraph::lsImpulse : QCPGraph::lsLine);
    graph_->setAntialiased(!barChart);
    graph_->setPen(pen);
  }
  bars_->setVisible(drawing_ == Drawing::kBars);
  graph_->setVisible(drawing_ == Drawing::kColumnBars || drawing_ == Drawing::kLine);

  SetValueRange();
  xAxis->setRange(0.5, static_cast<double>(std::max<std::size_t>(rowCount, 1)) + 0.5);
  SetTicks(static_cast<int>(rowCount), plotWidth);

  QCPAbstractPlottable* active = drawing_ == Drawing::kBars
                                     ? static_cast<QCPAbstractPlottable*>(bars_)
                                     : static_cast<QCPAbstractPlottable*>(graph_);
  bars_->removeFromLegend();
  graph_->removeFromLegend();
  const bool withLegend = !shown_.legend.empty() && drawing_ != Drawing::kEmpty;
  if (withLegend) {
    active->setName(FromCore(shown_.legend));
    active->addToLegend();
  }
  legend->setVisible(withLegend);
  replot(rpQueuedRefresh);
}

void ChartView::SetValueRange() {
  const bool barChart = shown_.type == ChartType::kBar;
  double low = low_;
  double high = high_;
  if (low > high) {  // no value at all
    low = 0;
    high = 1;
  }
  if (barChart) {  // bars stand on the zero line
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }
  const double margin = high > low ? (high - low) * 0.05 : std::max(1.0, std::abs(high) * 0.05);
  yAxis->setRange(low - (barChart && low == 0 ? 0 : margin),
                  high + (barChart && high == 0 ? 0 : margin));
}

bool ChartView::Extends(const ChartModel& model) const {
  // Bars of single rows are few and cheap to draw again, and may turn into columns.
  return model.drawing != 0 && model.drawing == shown_.drawing &&
         model.rows.size() > shown_.rows.size() && model.type == shown_.type &&
         model.penWidth == shown_.penWidth && model.legend == shown_.legend &&
         (drawing_ == Drawing::kColumnBars || drawing_ == Drawing::kLine);
}

void ChartView::Append(const ChartModel& model) {
  const bool barChart = shown_.type == ChartType::kBar;
  const double gap = std::numeric_limits<double>::quiet_NaN();
  QVector<double> keys;
  QVector<double> values;
  for (std::size_t r = shown_.rows.size(); r < model.rows.size(); ++r) {
    const std::optional<double>& row = model.rows[r];
    if (!row && barChart) continue;
    keys.append(static_cast<double>(r + 1));
    values.append(row ? *row : gap);
    if (row) {
      low_ = std::min(low_, *row);
      high_ = std::max(high_, *row);
    }
  }
  graph_->addData(keys, values, true);
  const auto shownRows = static_cast<std::ptrdiff_t>(shown_.rows.size());
  shown_.rows.insert(shown_.rows.end(), model.rows.begin() + shownRows, model.rows.end());
  shown_.labels.insert(
      shown_.labels.end(),
      model.labels.begin() + std::min<std::ptrdiff_t>(shownRows, std::ssize(model.labels)),
      model.labels.end());
  shown_.labelSpacing = model.labelSpacing;
  SetValueRange();
  xAxis->setRange(0.5, static_cast<double>(shown_.rows.size()) + 0.5);
  SetTicks(static_cast<int>(shown_.rows.size()), std::max(1, axisRect()->width()));
  replot(rpQueuedRefresh);
}

void ChartView::SetTicks(int rowCount, int plotWidth) {
  ticker_->clear();
  xAxis->setTickLabelRotation(0);
  if (rowCount == 0) return;

  const QFontMetrics metrics(xAxis->tickLabelFont());
  int labelWidth = 1;
  for (int r = 0; r < rowCount && r < 64; ++r) {
    if (static_cast<std::size_t>(r) < shown_.labels.size())
      labelWidth = std::max(labelWidth, metrics.horizontalAdvance(FromCore(shown_.labels[r])));
  }
  labelWidth += kLabelGap;

  std::int64_t step = shown_.labelSpacing;
  if (step <= 0) {  // automatic: as many labels as fit side by side
    step = std::max<std::int64_t>(
        1, (static_cast<std::int64_t>(rowCount) * labelWidth + plotWidth - 1) / plotWidth);
  }
  const std::int64_t tickCount = (rowCount + step - 1) / step;
  // Labels that would overlap stand upright.
  if (tickCount * labelWidth > plotWidth) xAxis->setTickLabelRotation(90);

  for (std::int64_t row = 1; row <= rowCount; row += step) {
    const auto index = static_cast<std::size_t>(row - 1);
    ticker_->addTick(static_cast<double>(row),
                     index < shown_.labels.size() ? FromCore(shown_.labels[index]) : QString());
  }
}

std::vector<int> ChartView::TickRows() const {
  std::vector<int> rows;
  for (auto it = ticker_->ticks().constBegin(); it != ticker_->ticks().constEnd(); ++it)
    rows.push_back(static_cast<int>(it.key()));
  return rows;
}

QString ChartView::TickLabel(int row) const {
  return ticker_->ticks().value(static_cast<double>(row));
}

bool ChartView::LegendShown() const {
  return legend->visible();
}

}  // namespace morvik::gui
