#include "gui/chart_eclipses.h"

#include <algorithm>
#include <cmath>

namespace morvik::gui {

// Light enough that the bars and the grid stand out over it.
const QColor ChartEclipses::kShade(218, 222, 236);

ChartEclipses::ChartEclipses(QCustomPlot& plot, QCPAxis& keyAxis, QCPLayer& layer)
    : QCPLayerable(&plot), keyAxis_(keyAxis) {
  setLayer(&layer);
}

void ChartEclipses::Show(const ChartModel& model, bool keysAreTimes) {
  spans_.clear();
  if (keysAreTimes) {
    for (const ChartShade& shade : model.eclipses) spans_.emplace_back(shade.begin, shade.end);
  } else {
    // A row stands at its number: its band takes the half rows on either side.
    for (const ChartRowSpan& rows : model.eclipseRows) {
      spans_.emplace_back(static_cast<double>(rows.first) - 0.5,
                          static_cast<double>(rows.last) + 0.5);
    }
  }
}

std::vector<std::pair<int, int>> ChartEclipses::Bands() const {
  std::vector<std::pair<int, int>> bands;
  const QCPRange shown = keyAxis_.range();
  // The spans are in order and apart: the first one shown is the first that ends in view.
  auto span = std::lower_bound(
      spans_.begin(), spans_.end(), shown.lower,
      [](const std::pair<double, double>& s, double key) { return s.second < key; });
  for (; span != spans_.end() && span->first <= shown.upper; ++span) {
    const int from =
        static_cast<int>(std::floor(keyAxis_.coordToPixel(std::max(span->first, shown.lower))));
    const int to = std::max(
        from,
        static_cast<int>(std::ceil(keyAxis_.coordToPixel(std::min(span->second, shown.upper)))));
    if (!bands.empty() && from <= bands.back().second + 1)
      bands.back().second = std::max(bands.back().second, to);
    else
      bands.emplace_back(from, to);
  }
  return bands;
}

void ChartEclipses::applyDefaultAntialiasingHint(QCPPainter* painter) const {
  painter->setAntialiasing(false);
}

void ChartEclipses::draw(QCPPainter* painter) {
  const QRect plot = keyAxis_.axisRect()->rect();
  painter->setPen(Qt::NoPen);
  painter->setBrush(kShade);
  for (const auto& [from, to] : Bands())
    painter->drawRect(QRect(QPoint(from, plot.top()), QPoint(to, plot.bottom())));
}

QRect ChartEclipses::clipRect() const {
  return keyAxis_.axisRect()->rect();
}

}  // namespace morvik::gui
