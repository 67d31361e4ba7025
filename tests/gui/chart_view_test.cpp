// A chart draws its model: bars or a line, pen widths, labels every k rows, gaps and the legend.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>
#include <string>

#include "gui/chart_view.h"

namespace morvik::gui {
namespace {

ChartModel Rows(ChartType type, int penWidth, std::size_t count) {
  ChartModel model;
  model.type = type;
  model.penWidth = penWidth;
  for (std::size_t r = 0; r < count; ++r) {
    model.rows.emplace_back(static_cast<double>(r % 97) - 40.0);
    model.labels.push_back("r" + std::to_string(r + 1));
  }
  return model;
}

class ChartViewTest : public ::testing::Test {
 protected:
  ChartViewTest() {
    view.resize(715, 250);
    view.show();
  }
  QCPBars* Bars() { return qobject_cast<QCPBars*>(view.plottable(0)); }
  QCPGraph* Graph() { return view.graph(0); }

  ChartView view;
};

struct DrawingCase {
  ChartType type;
  int penWidth;
  std::size_t rows;
  ChartView::Drawing drawing;
  int penPixels;
};

TEST_F(ChartViewTest, DrawsBarsOrALineAndBarsPerPixelColumnWhenRowsOutnumberThem) {
  const DrawingCase cases[] = {
      {ChartType::kBar, 1, 300, ChartView::Drawing::kBars, 1},
      {ChartType::kBar, 1, 100000, ChartView::Drawing::kColumnBars, 1},
      {ChartType::kLine, 30, 300, ChartView::Drawing::kLine, 2},
      {ChartType::kLine, 50, 100000, ChartView::Drawing::kLine, 3},
      {ChartType::kBar, 1, 0, ChartView::Drawing::kEmpty, 1},
  };
  for (const DrawingCase& c : cases) {
    view.Show(Rows(c.type, c.penWidth, c.rows));
    EXPECT_EQ(view.CurrentDrawing(), c.drawing) << c.rows;
    EXPECT_EQ(view.CurrentPenPixels(), c.penPixels) << c.rows;
    EXPECT_EQ(view.RowCount(), static_cast<int>(c.rows));
    EXPECT_EQ(Bars()->visible(), c.drawing == ChartView::Drawing::kBars);
    EXPECT_EQ(Graph()->visible(), c.drawing == ChartView::Drawing::kColumnBars ||
                                      c.drawing == ChartView::Drawing::kLine);
    if (c.drawing == ChartView::Drawing::kColumnBars) {
      EXPECT_EQ(Graph()->lineStyle(), QCPGraph::lsImpulse);
      EXPECT_TRUE(Graph()->adaptiveSampling());
    }
  }
}

TEST_F(ChartViewTest, LabelsAndTicksStandEveryKRowsOrAsManyAsFit) {
  ChartModel model = Rows(ChartType::kBar, 1, 100);
  model.labelSpacing = 2;
  view.Show(model);
  const std::vector<int> ticks = view.TickRows();
  ASSERT_EQ(ticks.size(), 50u);
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], static_cast<int>(1 + 2 * i));
  EXPECT_EQ(view.TickLabel(99), "r99");

  model.labelSpacing = 0;  // automatic: every row fits for 10 rows, not for 1000
  model.rows.resize(10);
  model.labels.resize(10);
  view.Show(model);
  EXPECT_EQ(view.TickRows().size(), 10u);
  view.Show(Rows(ChartType::kBar, 1, 1000));
  EXPECT_LT(view.TickRows().size(), 200u);
  EXPECT_GT(view.TickRows().size(), 5u);
}

TEST_F(ChartViewTest, ARowWithoutAValueIsAGap) {
  ChartModel model = Rows(ChartType::kLine, 30, 5);
  model.rows[2].reset();
  view.Show(model);
  ASSERT_EQ(Graph()->dataCount(), 5);
  EXPECT_TRUE(std::isnan(Graph()->data()->at(2)->value));
  EXPECT_DOUBLE_EQ(Graph()->data()->at(3)->value, *model.rows[3]);

  model.type = ChartType::kBar;
  model.penWidth = 1;
  view.Show(model);
  ASSERT_EQ(Bars()->dataCount(), 4);
  for (int i = 0; i < Bars()->dataCount(); ++i) EXPECT_NE(Bars()->data()->at(i)->key, 3.0);
}

TEST_F(ChartViewTest, TheLegendShowsWhenTheModelNamesOne) {
  ChartModel model = Rows(ChartType::kBar, 1, 20);
  view.Show(model);
  EXPECT_FALSE(view.LegendShown());
  model.legend = "RF";
  view.Show(model);
  ASSERT_TRUE(view.LegendShown());
  EXPECT_EQ(Bars()->name(), "RF");
}

// Rows appended to the drawing shown are added to it: the chart is then the one a fresh view
// draws of the whole model.
TEST_F(ChartViewTest, RowsAppendedToADrawingShowAsTheWholeModelWould) {
  for (const ChartType type : {ChartType::kBar, ChartType::kLine}) {
    ChartModel model = Rows(type, 1, 2000);
    model.drawing = 7;
    view.Show(model);
    ChartModel grown = Rows(type, 1, 2600);
    grown.drawing = 7;
    grown.rows[2100] = std::nullopt;
    grown.labelSpacing = 65;
    view.Show(grown);

    ChartView fresh;
    fresh.resize(715, 250);
    fresh.show();
    fresh.Show(grown);
    EXPECT_EQ(view.RowCount(), 2600);
    EXPECT_EQ(view.CurrentDrawing(), fresh.CurrentDrawing());
    EXPECT_EQ(view.TickRows(), fresh.TickRows());
    EXPECT_EQ(view.TickLabel(66), fresh.TickLabel(66));
    EXPECT_EQ(Graph()->dataCount(), fresh.graph(0)->dataCount());
    EXPECT_EQ(view.yAxis->range(), fresh.yAxis->range());
    EXPECT_EQ(view.xAxis->range(), fresh.xAxis->range());
  }
}

}  // namespace
}  // namespace morvik::gui
