#include "gui/client_layout.h"

#include <algorithm>

#include "gui/bottom_row.h"

namespace morvik::gui {

namespace {

// Every row 8 pixels in from the left edge.
constexpr int kMargin = 8;
constexpr int kTabsTop = 8;
constexpr int kFullTabsHeight = 481;
constexpr int kLeastTabsHeight = 446;
constexpr int kTimeSpanGap = 1;  // between the tabs and TimeSpanLabel
constexpr int kTimeSpanHeight = 16;
constexpr int kChartGap = 2;  // between TimeSpanLabel and the chart's group
constexpr int kFullChartHeight = 281;
constexpr int kRoomyChartHeight = 200;  // the chart gives up this much before the tabs do
constexpr int kLeastChartHeight = 150;
constexpr int kBottomRowGap = 6;
constexpr int kBottomMargin = 10;

// Takes up to the given pixels of what is left to take.
int Take(int& left, int most) {
  const int taken = std::clamp(left, 0, most);
  left -= taken;
  return taken;
}

}  // namespace

ClientLayout PlanClientLayout(int rowWidth, int height) {
  int excess = kClientFullHeight - std::clamp(height, kClientLeastHeight, kClientFullHeight);
  int chartHeight = kFullChartHeight - Take(excess, kFullChartHeight - kRoomyChartHeight);
  const int tabsHeight = kFullTabsHeight - Take(excess, kFullTabsHeight - kLeastTabsHeight);
  chartHeight -= Take(excess, kRoomyChartHeight - kLeastChartHeight);

  ClientLayout layout;
  layout.tabs = QRect(kMargin, kTabsTop, rowWidth, tabsHeight);
  // TimeSpanLabel over the right three fifths of the width.
  const int timeSpanTop = layout.tabs.bottom() + 1 + kTimeSpanGap;
  layout.timeSpan =
      QRect(kMargin + rowWidth * 2 / 5, timeSpanTop, rowWidth - rowWidth * 2 / 5, kTimeSpanHeight);
  layout.heardBy = QRect(kMargin, timeSpanTop, rowWidth * 2 / 5 - kMargin, kTimeSpanHeight);
  layout.chartGroup =
      QRect(kMargin, timeSpanTop + kTimeSpanHeight + kChartGap, rowWidth, chartHeight);
  layout.bottomRowTop = layout.chartGroup.bottom() + 1 + kBottomRowGap;
  layout.height = layout.bottomRowTop + BottomRow::kHeight + kBottomMargin;
  return layout;
}

}  // namespace morvik::gui
