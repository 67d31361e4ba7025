// The line view asks its text only for the lines it paints, and takes the text again only when its
// revision moved.
#include "gui/line_view.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <string>
#include <vector>

namespace morvik::gui {
namespace {

// "line i" for every line but the first, which a test may set; the lines asked for are noted.
class NumberedLines final : public TextSource {
 public:
  std::int64_t Count() const override { return count; }
  std::string Row(std::int64_t index) const override {
    asked.push_back(index);
    return index == 0 && !firstLine.empty() ? firstLine : "line " + std::to_string(index);
  }
  std::size_t Size() const override { return size; }
  void VisitPieces(const std::function<void(std::string_view)>&) const override {}

  // The presenter's part: the text now holds count lines of size bytes.
  void Change(std::int64_t lines, std::size_t bytes) {
    count = lines;
    size = bytes;
    Stamp();
  }

  std::int64_t count = 0;
  std::size_t size = 0;
  std::string firstLine;
  mutable std::vector<std::int64_t> asked;
};

class LineViewTest : public ::testing::Test {
 protected:
  LineViewTest() {
    view.SetSource(&text);
    view.resize(400, 300);
    view.show();
  }
  void Paint() {
    text.asked.clear();
    view.viewport()->grab();
  }

  NumberedLines text;
  LineView view;
};

TEST_F(LineViewTest, AMillionLinesCostOnlyTheLinesInSight) {
  constexpr std::int64_t kLines = 1'000'000;
  text.Change(kLines, 12 * kLines);
  view.Render();
  EXPECT_EQ(view.verticalScrollBar()->maximum(), kLines - view.VisibleLineCount());

  Paint();
  ASSERT_FALSE(text.asked.empty());
  EXPECT_LE(text.asked.size(), static_cast<std::size_t>(view.VisibleLineCount() + 1));
  EXPECT_EQ(text.asked.front(), 0);

  view.ScrollToLine(kLines - 10);
  Paint();
  ASSERT_FALSE(text.asked.empty());
  EXPECT_LE(text.asked.size(), static_cast<std::size_t>(view.VisibleLineCount() + 1));
  for (const std::int64_t line : text.asked) {
    EXPECT_GE(line, view.FirstVisibleLine());
    EXPECT_LT(line, kLines);
  }
}

TEST_F(LineViewTest, ATextThatShrankIsShownFromItsTop) {
  text.Change(5000, 60000);
  view.Render();
  view.ScrollToLine(4000);
  EXPECT_GT(view.FirstVisibleLine(), 0);
  text.Change(2, 20);
  view.Render();
  EXPECT_EQ(view.FirstVisibleLine(), 0);
  Paint();
  EXPECT_EQ(text.asked, (std::vector<std::int64_t>{0, 1}));
}

TEST_F(LineViewTest, TheTextIsTakenAgainOnlyOnceItsRevisionMoved) {
  text.Change(10, 100);
  view.Render();
  EXPECT_EQ(view.LineCount(), 10);
  // Grown, but not yet stamped: the view goes on showing the text as it was stamped.
  text.count = 500;
  text.size = 5000;
  view.Render();
  EXPECT_EQ(view.LineCount(), 10);
  Paint();
  EXPECT_LE(text.asked.back(), 9);
  text.Change(500, 5000);
  view.Render();
  EXPECT_EQ(view.LineCount(), 500);
}

TEST_F(LineViewTest, PinnedLinesStayWhileTheOthersScroll) {
  text.firstLine = "RULER 0123456789";
  text.Change(1000, 10000);
  view.SetPinnedLines(2);
  view.Render();
  const int rulerHeight = QFontMetrics(view.font()).lineSpacing() * 2;
  const QImage top = view.viewport()->grab(QRect(0, 0, 300, rulerHeight)).toImage();
  view.ScrollToLine(500);
  EXPECT_EQ(view.FirstVisibleLine(), 500);
  EXPECT_EQ(view.viewport()->grab(QRect(0, 0, 300, rulerHeight)).toImage(), top);
  view.ScrollToLine(0);
  EXPECT_EQ(view.FirstVisibleLine(), 2);
}

}  // namespace
}  // namespace morvik::gui
