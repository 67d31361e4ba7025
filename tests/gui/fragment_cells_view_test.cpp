// The picture of the chosen file's fragments: a cell each, in FragmentMap's colours, with the
// cell's tip, a "+" on the cell for the numbers that cannot arrive, a missing cell's tip told on a
// click.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "gui/fragment_cells_view.h"
#include "gui/fragment_map_view.h"
#include "view/downloads_view.h"

namespace morvik::gui::testing {
namespace {

// The cells of a file of size bytes whose fragments below 1000 are present as given, as the
// preview's source makes them.
std::vector<FragmentCell> Cells(const std::vector<bool>& present, std::int64_t size) {
  std::vector<FragmentCell> cells;
  for (std::size_t n = 0; n < present.size(); ++n) {
    const auto fragment = static_cast<std::int64_t>(n);
    cells.push_back({present[n], false, FragmentTipText(fragment, present[n], size)});
  }
  if (size > 1000 * 192) cells.push_back({false, true, UnnumberedFragmentsTipText()});
  return cells;
}

// The 7734 bytes of the sample pass's picture without fragments 5 and 17.
std::vector<FragmentCell> SamplePicture() {
  std::vector<bool> present(41, true);
  present[5] = false;
  present[17] = false;
  return Cells(present, 7734);
}

TEST(FragmentCells, EachFragmentIsACellInItsColourWithFragmentMapsTip) {
  FragmentCellsView view;
  view.resize(500, 60);
  view.ShowCells(SamplePicture());
  ASSERT_EQ(view.CellCount(), 41);
  const QImage drawn = view.grab().toImage();
  for (int cell = 0; cell < 41; ++cell) {
    const QColor expected =
        cell == 5 || cell == 17 ? kMissingFragmentColour : kPresentFragmentColour;
    EXPECT_EQ(QColor(drawn.pixel(view.CellRect(cell).center())), expected) << cell;
    EXPECT_EQ(view.CellAt(view.CellRect(cell).center()), cell);
  }
  EXPECT_EQ(view.CellTip(5), "fragment 5, bytes 960-1151, missing");
  EXPECT_EQ(view.CellTip(6), "fragment 6, bytes 1152-1343, present");
  EXPECT_EQ(view.CellTip(40), "fragment 40, bytes 7680-7733, present");  // the file's end
  EXPECT_EQ(view.CellAt(QPoint(499, 59)), std::nullopt);
}

TEST(FragmentCells, AClickOnAMissingCellTellsItAndOnAPresentOneNothing) {
  FragmentCellsView view;
  view.resize(500, 60);
  view.ShowCells(SamplePicture());
  QSignalSpy told(&view, &FragmentCellsView::MissingCellClicked);
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.CellRect(6).center());
  EXPECT_EQ(told.count(), 0);
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.CellRect(17).center());
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told.at(0).at(0).toString(), "fragment 17, bytes 3264-3455, missing");
}

TEST(FragmentCells, AFileOfMillionsOfFragmentsShowsAThousandCellsAndOneForTheRest) {
  FragmentCellsView view;
  view.resize(500, 60);
  std::vector<bool> present(1000, false);
  present[999] = true;
  view.ShowCells(Cells(present, 0xFFFFFFFFll));  // an announcement of 4 GiB
  ASSERT_EQ(view.CellCount(), 1001);
  EXPECT_TRUE(view.rect().contains(view.CellRect(1000)));
  EXPECT_EQ(view.CellTip(999), "fragment 999, bytes 191808-191999, present");
  EXPECT_EQ(view.CellTip(1000), "fragments 1000 and on: their numbers cannot arrive");
  const QImage drawn = view.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(view.CellRect(1000).topLeft())), kMissingFragmentColour);
  // It carries a white "+"; the cell of a single missing fragment does not.
  const auto marked = [&drawn, &view](int cell) {
    const QRect box = view.CellRect(cell);
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        if (QColor(drawn.pixel(x, y)) == QColor(Qt::white)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(marked(1000));
  EXPECT_FALSE(marked(998));
}

TEST(FragmentCells, NoFileNoCells) {
  FragmentCellsView view;
  view.resize(500, 60);
  view.ShowCells(SamplePicture());
  view.ShowCells({});
  EXPECT_EQ(view.CellCount(), 0);
  EXPECT_EQ(view.CellAt(QPoint(1, 1)), std::nullopt);
}

}  // namespace
}  // namespace morvik::gui::testing
