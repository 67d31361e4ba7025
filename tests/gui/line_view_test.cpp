// The line view asks its source only for the lines it paints.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "gui/line_view.h"

namespace morvik::gui {
namespace {

class LineViewTest : public ::testing::Test {
 protected:
  LineViewTest() {
    view.SetSource([this](std::int64_t i) {
      asked.push_back(i);
      return "line " + std::to_string(i);
    });
    view.resize(400, 300);
    view.show();
  }
  void Paint() {
    asked.clear();
    view.viewport()->grab();
  }

  LineView view;
  std::vector<std::int64_t> asked;
};

TEST_F(LineViewTest, AMillionLinesCostOnlyTheLinesInSight) {
  constexpr std::int64_t kLines = 1'000'000;
  view.ContentChanged(kLines, 12 * kLines);
  EXPECT_EQ(view.verticalScrollBar()->maximum(), kLines - view.VisibleLineCount());

  Paint();
  ASSERT_FALSE(asked.empty());
  EXPECT_LE(asked.size(), static_cast<std::size_t>(view.VisibleLineCount() + 1));
  EXPECT_EQ(asked.front(), 0);

  view.ScrollToLine(kLines - 10);
  Paint();
  ASSERT_FALSE(asked.empty());
  EXPECT_LE(asked.size(), static_cast<std::size_t>(view.VisibleLineCount() + 1));
  for (const std::int64_t line : asked) {
    EXPECT_GE(line, view.FirstVisibleLine());
    EXPECT_LT(line, kLines);
  }
}

TEST_F(LineViewTest, ATextThatShrankIsShownFromItsTop) {
  view.ContentChanged(5000, 60000);
  view.ScrollToLine(4000);
  EXPECT_GT(view.FirstVisibleLine(), 0);
  view.ContentChanged(2, 20);
  EXPECT_EQ(view.FirstVisibleLine(), 0);
  Paint();
  EXPECT_EQ(asked, (std::vector<std::int64_t>{0, 1}));
}

}  // namespace
}  // namespace morvik::gui
