// Reading the channel chart in the window: a click moves the record slider, the slider's record
// is marked, and "T" spaces the records by their times without touching the window model.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "gui/chart_view.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

TEST_F(WindowTest, AClickOnTheChartMovesTheSliderAndTheMarkerFollowsTheSlider) {
  OpenKiss({Example("pass.kss")});
  auto* chart = Find<ChartView>("ChannelChart");
  auto* slider = Find<QScrollBar>("RecordSlider");
  EXPECT_EQ(chart->MarkedRow(), 1);
  slider->setValue(120);
  EXPECT_EQ(chart->MarkedRow(), 120);

  const QPoint row40(static_cast<int>(std::lround(chart->xAxis->coordToPixel(chart->KeyOfRow(40)))),
                     chart->axisRect()->center().y());
  QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, row40);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Model().record.slider.Position() == 40; }));
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(Find<QLineEdit>("RecordCounter")->text(), "#40 / 300");
  EXPECT_EQ(chart->MarkedRow(), 40);
  EXPECT_TRUE(chart->HoverText(row40).startsWith("#40   2026-03-14 "));
}

// A double click shows all rows again and leaves the slider where it was: its first click is no
// click on a record.
TEST_F(WindowTest, ADoubleClickThatShowsAllRowsLeavesTheSliderWhereItWas) {
  OpenKiss({Example("pass.kss")});
  auto* chart = Find<ChartView>("ChannelChart");
  chart->xAxis->setRange(100.5, 150.5);
  const QPoint row114(
      static_cast<int>(std::lround(chart->xAxis->coordToPixel(chart->KeyOfRow(114)))),
      chart->axisRect()->center().y());
  QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, row114);
  QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, row114);
  QTest::qWait(QApplication::doubleClickInterval() + 200);
  EXPECT_TRUE(chart->WholeRangeShown());
  EXPECT_EQ(Model().record.slider.Position(), 1);
  EXPECT_EQ(Find<QScrollBar>("RecordSlider")->value(), 1);
  EXPECT_EQ(chart->MarkedRow(), 1);
}

TEST_F(WindowTest, TheTimeBoxSpacesTheChannelChartByTimeAndLeavesTheModelAsItWas) {
  OpenKiss({Example("pass.kss")});
  auto* chart = Find<ChartView>("ChannelChart");
  auto* timeBox = Find<QCheckBox>("ChannelTimeBox");
  EXPECT_FALSE(timeBox->isChecked());
  EXPECT_EQ(timeBox->text(), "T");
  EXPECT_EQ(timeBox->toolTip(), "space the records by their times");
  EXPECT_FALSE(Find<QCheckBox>("ChannelBarBox")->toolTip().isEmpty());
  EXPECT_FALSE(Find<QCheckBox>("SignalBarBox")->toolTip().isEmpty());
  EXPECT_FALSE(Find<QScrollBar>("SignalOffset")->toolTip().isEmpty());
  // Copied by value, because the reference taken after the click reads the live model and would
  // otherwise be compared with itself.
  const ChartModel before = Model().channelChart.chart;

  QTest::mouseClick(timeBox, Qt::LeftButton);
  EXPECT_TRUE(chart->TimeAxisShown());
  EXPECT_EQ(chart->RowCount(), 300);
  EXPECT_GT(chart->KeyOfRow(300), chart->KeyOfRow(1));
  const ChartModel& after = Model().channelChart.chart;
  EXPECT_EQ(after.rows, before.rows);
  EXPECT_EQ(after.labels, before.labels);
  EXPECT_EQ(after.labelSpacing, before.labelSpacing);

  // Another channel keeps the time axis.
  QTest::mouseClick(Find<QRadioButton>("ChannelOption(9)"), Qt::LeftButton);
  EXPECT_TRUE(chart->TimeAxisShown());
  QTest::mouseClick(timeBox, Qt::LeftButton);
  EXPECT_FALSE(chart->TimeAxisShown());
  // Without the time axis a row's key is its number again, so row 300 lies at 300.0.
  EXPECT_EQ(chart->KeyOfRow(300), 300.0);
}

}  // namespace
}  // namespace morvik::gui::testing
