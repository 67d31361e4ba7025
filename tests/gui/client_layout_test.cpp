// The client area's layout: the classic one at full height; lower, the chart and then the tabs
// give up height, the parts staying in order without overlapping.
#include "gui/client_layout.h"

#include <gtest/gtest.h>

namespace morvik::gui {
namespace {

constexpr int kRowWidth = 1251;

TEST(ClientLayout, FullHeightIsTheClassicLayout) {
  const ClientLayout layout = PlanClientLayout(kRowWidth, 2000);
  EXPECT_EQ(layout.height, 854);
  EXPECT_EQ(layout.tabs, QRect(8, 8, kRowWidth, 481));
  EXPECT_EQ(layout.timeSpan, QRect(8 + kRowWidth * 2 / 5, 490, kRowWidth - kRowWidth * 2 / 5, 16));
  EXPECT_EQ(layout.chartGroup, QRect(8, 508, kRowWidth, 281));
  EXPECT_EQ(layout.bottomRowTop, 795);
}

struct LowerCase {
  int height;
  int expectedHeight;
  int tabsHeight;
  int chartHeight;
};

TEST(ClientLayout, ALowerAreaTakesFromTheChartThenTheTabsDownToTheirLeast) {
  const LowerCase cases[] = {
      {854, 854, 481, 281}, {800, 800, 481, 227},
      {773, 773, 481, 200},                        // the chart gives up 81 pixels first
      {750, 750, 458, 200},                        // then the tabs, down to 446
      {706, 706, 446, 168},                        // a 1366 by 768 screen, then the chart again
      {688, 688, 446, 150}, {600, 688, 446, 150},  // never lower: what does not fit scrolls
  };
  for (const LowerCase& c : cases) {
    const ClientLayout layout = PlanClientLayout(kRowWidth, c.height);
    EXPECT_EQ(layout.height, c.expectedHeight) << c.height;
    EXPECT_EQ(layout.tabs.height(), c.tabsHeight) << c.height;
    EXPECT_EQ(layout.chartGroup.height(), c.chartHeight) << c.height;
    EXPECT_LT(layout.tabs.bottom(), layout.timeSpan.top()) << c.height;
    EXPECT_LT(layout.timeSpan.bottom(), layout.chartGroup.top()) << c.height;
    EXPECT_LT(layout.chartGroup.bottom(), layout.bottomRowTop) << c.height;
    EXPECT_EQ(layout.height - layout.bottomRowTop, 854 - 795) << c.height;
  }
}

}  // namespace
}  // namespace morvik::gui
