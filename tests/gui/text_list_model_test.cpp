// A list view over the core's texts asks only for the rows it shows, however long the list.
#include "gui/text_list_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListView>
#include <cstdint>
#include <set>
#include <string>

namespace morvik::gui {
namespace {

class TextListModelTest : public ::testing::Test {
 protected:
  TextListModelTest() {
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(200, 150);
    view.show();
  }
  // Lays the rows out, as the view does once pending events run, and paints them.
  void Paint() {
    QCoreApplication::processEvents();
    asked.clear();
    view.viewport()->grab();
  }

  std::int64_t rows = 0;
  std::set<std::int64_t> asked;
  TextListModel model{{[this] { return rows; },
                       [this](std::int64_t i) {
                         asked.insert(i);
                         return "entry " + std::to_string(i);
                       }}};
  QListView view;
};

TEST_F(TextListModelTest, AMillionRowsCostOnlyTheRowsInSight) {
  rows = 1'000'000;
  model.Reset();
  ASSERT_EQ(model.rowCount(), 1'000'000);

  Paint();
  ASSERT_FALSE(asked.empty());
  EXPECT_LE(asked.size(), 20u);
  EXPECT_EQ(*asked.begin(), 0);

  view.scrollToBottom();
  Paint();
  ASSERT_FALSE(asked.empty());
  EXPECT_LE(asked.size(), 20u);
  EXPECT_EQ(*asked.rbegin(), rows - 1);
  EXPECT_EQ(model.index(999'999, 0).data().toString(), "entry 999999");
}

TEST_F(TextListModelTest, ShowsTheRowsOfTheListAsItWasAtTheLastReset) {
  rows = 3;
  model.Reset();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.index(2, 0).data().toString(), "entry 2");

  rows = 5;  // grown, not yet shown
  EXPECT_EQ(model.rowCount(), 3);
  model.Reset();
  EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(TextListModelTest, RowsGoneBeforeTheNextResetAreNeverAskedFor) {
  rows = 4;
  model.Reset();
  rows = 1;  // emptied while the window waits to be drawn again

  EXPECT_FALSE(model.index(3, 0).data().isValid());
  Paint();
  EXPECT_EQ(asked, std::set<std::int64_t>{0});
}

}  // namespace
}  // namespace morvik::gui
