// The picture of the chosen file's fragments: a cell each, in FragmentMap's colours and words, one
// cell for the numbers that cannot arrive, a missing cell's words told on a click.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "gui/fragment_cells_view.h"
#include "gui/fragment_map_view.h"

namespace morvik::gui::testing {
namespace {

// The 7734 bytes of the sample pass's picture without fragments 5 and 17.
std::vector<bool> SamplePicture() {
  std::vector<bool> present(41, true);
  present[5] = false;
  present[17] = false;
  return present;
}

TEST(FragmentCells, EachFragmentIsACellInItsColourWithFragmentMapsTip) {
  FragmentCellsView view;
  view.resize(500, 60);
  view.ShowFragments(SamplePicture(), 7734);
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
  view.ShowFragments(SamplePicture(), 7734);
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
  view.ShowFragments(present, 0xFFFFFFFFll);  // an announcement of 4 GiB
  ASSERT_EQ(view.CellCount(), 1001);
  EXPECT_TRUE(view.rect().contains(view.CellRect(1000)));
  EXPECT_EQ(view.CellTip(999), "fragment 999, bytes 191808-191999, present");
  EXPECT_EQ(view.CellTip(1000), UnnumberedFragmentsTip());
  const QImage drawn = view.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(view.CellRect(1000).topLeft())), kMissingFragmentColour);
}

TEST(FragmentCells, NoFileNoCells) {
  FragmentCellsView view;
  view.resize(500, 60);
  view.ShowFragments(SamplePicture(), 7734);
  view.ShowFragments({}, 0);
  EXPECT_EQ(view.CellCount(), 0);
  EXPECT_EQ(view.CellAt(QPoint(1, 1)), std::nullopt);
}

}  // namespace
}  // namespace morvik::gui::testing
