// The main window's client area from top to bottom: the tabs, TimeSpanLabel, the channel chart's
// group and the bottom row. At its full height it is the classic layout (744 by 854 pixels, and
// the images/files tab's preview column to the right); a lower one takes the height from the
// channel chart first and then from the tabs, down to what their contents need, so that a screen
// 768 pixels high shows every part at once.
#pragma once

#include <QRect>

namespace morvik::gui {

struct ClientLayout {
  int height = 0;  // of the whole client area
  QRect tabs;
  QRect timeSpan;  // TimeSpanLabel, and the zone of its times at its right end
  QRect heardBy;   // who heard the record shown, in the same row left of TimeSpanLabel
  QRect chartGroup;
  int bottomRowTop = 0;
};

inline constexpr int kClientFullHeight = 854;
// The least height: the chart keeps room for its rows and labels, the tabs for the Telemetry tab's
// groups.
inline constexpr int kClientLeastHeight = 688;

// The layout of rows rowWidth pixels wide in a client area at most height pixels high (never
// lower than kClientLeastHeight, never higher than kClientFullHeight).
ClientLayout PlanClientLayout(int rowWidth, int height);

}  // namespace morvik::gui
