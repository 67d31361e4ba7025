// A chart draws its model and lets the user read it: bars on the bottom of the value axis or a
// line, drawn per pixel column when the rows outnumber them, labels every k rows without repeats,
// gaps and the legend; hover, click, marker, zoom and pan, the fitted value axis, the time axis.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <string>

#include "gui/chart_view.h"
#include "text/time_text.h"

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

// Signal levels in dBm: the first half of the rows weak, the second half strong.
ChartModel WeakThenStrong(std::size_t count) {
  ChartModel model;
  for (std::size_t r = 0; r < count; ++r) {
    model.rows.emplace_back(r < count / 2 ? -120.0 : -90.0);
    model.labels.push_back("10:21");
  }
  return model;
}

double TimeOf(const char* text) {
  return static_cast<double>(*DateToUnixTime(text));
}

// Rows at the given times ("YYYY-MM-DD HH:MM:SS"), labelled with their time of day.
ChartModel AtTimes(const std::vector<const char*>& times, double value = 8.1) {
  ChartModel model;
  model.type = ChartType::kLine;
  model.penWidth = 30;
  for (const char* time : times) {
    model.rows.emplace_back(value);
    model.labels.emplace_back(std::string(time).substr(11));
    model.times.push_back(TimeOf(time));
  }
  return model;
}

bool Drawn(QRgb pixel) {
  return qBlue(pixel) > qRed(pixel) + 50;  // the series' blues, not the white plot or grey grid
}

class ChartViewTest : public ::testing::Test {
 protected:
  ChartViewTest() {
    view.resize(715, 250);
    view.show();
  }

  QImage Picture() {
    view.replot(QCustomPlot::rpImmediateRefresh);
    return view.grab().toImage();
  }
  // The drawn pixels of the picture's column x that stand on the bottom of the plot (the row
  // above the axis line).
  int HeightOnTheBottom(const QImage& picture, int x) {
    const int bottom = view.axisRect()->rect().bottom() - 1;
    int height = 0;
    while (height < bottom && Drawn(picture.pixel(x, bottom - height))) ++height;
    return height;
  }
  // The topmost drawn pixel of the column x; -1 when none.
  int TopOfDrawing(const QImage& picture, int x) {
    const QRect plot = view.axisRect()->rect();
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      if (Drawn(picture.pixel(x, y))) return y;
    }
    return -1;
  }
  int PixelOfRow(std::int64_t row) {
    return static_cast<int>(std::lround(view.xAxis->coordToPixel(view.KeyOfRow(row))));
  }
  QPoint OverRow(std::int64_t row) {
    return QPoint(PixelOfRow(row), view.axisRect()->center().y());
  }

  ChartView view;
};

struct DrawingCase {
  ChartType type;
  int penWidth;
  std::size_t rows;
  ChartView::Drawing drawing;
  int penPixels;
};

TEST_F(ChartViewTest, DrawsBarsOrALinePerRowOrPerPixelColumnWhenRowsOutnumberThem) {
  const DrawingCase cases[] = {
      {ChartType::kBar, 1, 300, ChartView::Drawing::kBars, 1},
      {ChartType::kBar, 1, 100000, ChartView::Drawing::kColumnBars, 1},
      {ChartType::kLine, 30, 300, ChartView::Drawing::kLine, 2},
      {ChartType::kLine, 50, 100000, ChartView::Drawing::kColumnLine, 3},
      {ChartType::kBar, 1, 0, ChartView::Drawing::kEmpty, 1},
  };
  for (const DrawingCase& c : cases) {
    const ChartModel model = Rows(c.type, c.penWidth, c.rows);
    view.Show(model);
    Picture();
    EXPECT_EQ(view.CurrentDrawing(), c.drawing) << c.rows;
    EXPECT_EQ(view.CurrentPenPixels(), c.penPixels) << c.rows;
    EXPECT_EQ(view.RowCount(), static_cast<int>(c.rows));
  }
}

// Negative levels: the stronger signal has the taller bar, and every bar stands on the bottom of
// the value axis, whether drawn per row or per pixel column.
TEST_F(ChartViewTest, BarsStandOnTheBottomOfTheValueAxisAndStrongerIsTaller) {
  for (const std::size_t count : {std::size_t{10}, std::size_t{100000}}) {
    const ChartModel model = WeakThenStrong(count);
    view.Show(model);
    const QImage picture = Picture();
    const QRect plot = view.axisRect()->rect();
    // Beside the ticks, which stand on the rows' centres.
    const int weak = HeightOnTheBottom(picture, PixelOfRow(count / 4) + 3);
    const int strong = HeightOnTheBottom(picture, PixelOfRow(count * 3 / 4) + 3);
    EXPECT_GT(weak, 0) << count;
    EXPECT_GT(strong, weak + plot.height() / 2) << count;
    EXPECT_LT(view.yAxis->range().lower, -120) << count;
    EXPECT_GT(view.yAxis->range().lower, -130) << count;
  }
}

// Bars thinner than a few pixels, and more rows than pixel columns, fill every pixel column to the
// top of its rows: no column of a run of equal values is left blank (the stripes of bars of a pixel
// or less at uneven places).
// Temperatures of 21 to 27 C as bar charts are read: bars on zero, so 27 C stands 9/7 as high as
// 21 C and not six times as high; values below zero hang from it.
TEST_F(ChartViewTest, BarsOnZeroTakeZeroIntoTheValueAxisAndHangBelowIt) {
  for (const std::size_t count : {std::size_t{10}, std::size_t{100000}}) {
    ChartModel model;
    model.barsOnZero = true;
    for (std::size_t r = 0; r < count; ++r) {
      model.rows.emplace_back(r < count / 2 ? 21.0 : 27.0);
      model.labels.emplace_back();
    }
    view.Show(model);
    const QImage picture = Picture();
    EXPECT_EQ(view.yAxis->range().lower, 0.0) << count;
    // The heights of the bars over zero, from their tops.
    const double zero = view.yAxis->coordToPixel(0);
    const double low =
        zero - TopOfDrawing(picture, PixelOfRow(static_cast<std::int64_t>(count / 4)) + 3);
    const double high =
        zero - TopOfDrawing(picture, PixelOfRow(static_cast<std::int64_t>(count * 3 / 4)) + 3);
    ASSERT_GT(low, 50) << count;
    EXPECT_NEAR(high / low, 27.0 / 21.0, 0.03) << count;

    for (std::optional<double>& row : model.rows) row = -*row;
    ++model.drawing;
    view.Show(model);
    const QImage below = Picture();
    EXPECT_EQ(view.yAxis->range().upper, 0.0) << count;
    EXPECT_LE(TopOfDrawing(below, PixelOfRow(static_cast<std::int64_t>(count / 4)) + 3),
              view.axisRect()->rect().top() + 1)
        << count;
  }
}

// A line marks a row beyond a bound in the bound's colour halfway to its neighbours, so that a
// lone amber row is not an amber dot joined to the next by the line's thin blue.
TEST_F(ChartViewTest, AMarkedRowColoursTheLineHalfwayToItsNeighbours) {
  ChartModel model;
  model.type = ChartType::kLine;
  model.penWidth = 30;
  for (int r = 0; r < 10; ++r) {
    model.rows.emplace_back(r % 2 == 0 ? 10.0 : 12.0);
    model.labels.emplace_back();
    model.rowLevels.push_back(r == 4 ? LimitLevel::kYellow : LimitLevel::kGreen);
  }
  view.Show(model);
  const QImage picture = Picture();
  // A quarter of the way from row 5 (marked) to row 6, on the line.
  const double x = (3 * view.xAxis->coordToPixel(5) + view.xAxis->coordToPixel(6)) / 4;
  const double y = (3 * view.yAxis->coordToPixel(10) + view.yAxis->coordToPixel(12)) / 4;
  const QRgb pixel =
      picture.pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  EXPECT_GT(qRed(pixel), qBlue(pixel) + 50)
      << qRed(pixel) << " " << qGreen(pixel) << " " << qBlue(pixel);
  // Three quarters of the way the line is its own again.
  const double x3 = (view.xAxis->coordToPixel(5) + 3 * view.xAxis->coordToPixel(6)) / 4;
  const double y3 = (view.yAxis->coordToPixel(10) + 3 * view.yAxis->coordToPixel(12)) / 4;
  EXPECT_TRUE(
      Drawn(picture.pixel(static_cast<int>(std::lround(x3)), static_cast<int>(std::lround(y3)))));
}

TEST_F(ChartViewTest, NarrowBarsFillEveryPixelColumnWithoutStripes) {
  for (const std::size_t count : {std::size_t{500}, std::size_t{100000}}) {
    ChartModel model = WeakThenStrong(count);
    for (auto& row : model.rows) row = -100.0;
    view.Show(model);
    const QImage picture = Picture();
    const QRect plot = view.axisRect()->rect();
    const int top = TopOfDrawing(picture, plot.left() + 10);
    ASSERT_GT(top, plot.top()) << count;
    ASSERT_LT(top, plot.bottom() - 10) << count;
    // Right of the value axis' tick marks, which stand in the plot.
    for (int x = plot.left() + 8; x < plot.right() - 1; ++x) {
      ASSERT_EQ(TopOfDrawing(picture, x), top) << count << " " << x;
      // Filled down to the tick marks of the row axis.
      for (int y = top; y < plot.bottom() - 6; ++y)
        ASSERT_TRUE(Drawn(picture.pixel(x, y))) << count << " " << x;
    }
  }
}

TEST_F(ChartViewTest, LabelsStandEveryKRowsAndALabelEqualToTheOneBeforeIsLeftOut) {
  ChartModel model = Rows(ChartType::kBar, 1, 100);
  model.labelSpacing = 2;
  view.Show(model);
  const std::vector<int> ticks = view.TickRows();
  ASSERT_EQ(ticks.size(), 50u);
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], static_cast<int>(1 + 2 * i));
  EXPECT_EQ(view.TickLabel(99), "r99");

  ChartModel minutes;
  for (const char* label : {"10:21", "10:21", "10:21", "10:22", "10:22", "10:21"}) {
    minutes.rows.emplace_back(1.0);
    minutes.labels.emplace_back(label);
  }
  minutes.labelSpacing = 1;
  view.Show(minutes);
  const QStringList shown = {view.TickLabel(1), view.TickLabel(2), view.TickLabel(3),
                             view.TickLabel(4), view.TickLabel(5), view.TickLabel(6)};
  EXPECT_EQ(shown, QStringList({"10:21", "", "", "10:22", "", "10:21"}));
  EXPECT_EQ(minutes.labels[1], "10:21");  // the model keeps its labels
}

TEST_F(ChartViewTest, AutomaticSpacingFitsTheLabels) {
  ChartModel model = Rows(ChartType::kBar, 1, 10);
  view.Show(model);
  EXPECT_EQ(view.TickRows().size(), 10u);
  const ChartModel many = Rows(ChartType::kBar, 1, 1000);
  view.Show(many);
  EXPECT_LT(view.TickRows().size(), 200u);
  EXPECT_GT(view.TickRows().size(), 5u);
}

// A live link's chart is drawn before its rows come: the labels of the rows appended later are
// measured too, and no label runs into the one before it ("19:48:4019:48:41").
TEST_F(ChartViewTest, LabelsOfRowsAppendedToAnEmptyDrawingDoNotRunIntoEachOther) {
  ChartModel model;
  model.drawing = 7;
  view.Show(model);
  for (int r = 0; r < 120; ++r) {
    model.rows.emplace_back(r);
    const int minute = 48 + r / 60;
    const int second = r % 60;
    model.labels.push_back("19:" + std::to_string(minute) + ":" + (second < 10 ? "0" : "") +
                           std::to_string(second));
    view.Show(model);
  }
  ASSERT_EQ(view.RowCount(), 120);
  const QFontMetrics metrics(view.xAxis->tickLabelFont());
  double rightOfLast = -1e9;
  int shown = 0;
  for (const int row : view.TickRows()) {
    const QString label = view.TickLabel(row);
    if (label.isEmpty()) continue;
    const double half = metrics.horizontalAdvance(label) / 2.0;
    const double at = view.xAxis->coordToPixel(row);
    EXPECT_GT(at - half, rightOfLast) << label.toStdString();
    rightOfLast = at + half;
    ++shown;
  }
  EXPECT_GE(shown, 5);
}

TEST_F(ChartViewTest, ARowWithoutAValueIsAGap) {
  ChartModel model = Rows(ChartType::kBar, 1, 5);
  model.rows[2].reset();
  view.Show(model);
  const QImage picture = Picture();
  EXPECT_EQ(HeightOnTheBottom(picture, PixelOfRow(3) + 3), 0);
  EXPECT_GT(HeightOnTheBottom(picture, PixelOfRow(4) + 3), 0);
  EXPECT_TRUE(view.HoverText(OverRow(3)).isEmpty());
}

TEST_F(ChartViewTest, TheLegendShowsWhenTheModelNamesOne) {
  ChartModel model = Rows(ChartType::kBar, 1, 20);
  view.Show(model);
  EXPECT_FALSE(view.LegendShown());
  model.legend = "RF";
  view.Show(model);
  EXPECT_TRUE(view.LegendShown());
}

TEST_F(ChartViewTest, HoveringARowShowsItsNumberTimeAndValue) {
  ChartModel model = AtTimes({"2026-03-14 10:21:00", "2026-03-14 10:21:10", "2026-03-14 10:21:20"});
  model.rows[2] = -2.25;
  view.SetNumberFormat(NumberFormat(','));
  view.Show(model);
  EXPECT_EQ(view.HoverText(OverRow(2)), "#2   2026-03-14 10:21:10   8,1");
  EXPECT_EQ(view.HoverText(OverRow(3)), "#3   2026-03-14 10:21:20   -2,25");
  EXPECT_TRUE(view.HoverText(QPoint(2, 2)).isEmpty());  // outside the plot

  // Over a row the tooltip is the row; elsewhere the chart's own.
  QHelpEvent overRow(QEvent::ToolTip, OverRow(2), view.mapToGlobal(OverRow(2)));
  QApplication::sendEvent(&view, &overRow);
  EXPECT_EQ(QToolTip::text(), "#2   2026-03-14 10:21:10   8,1");
  QToolTip::hideText();
  EXPECT_EQ(view.toolTip(), "graphical value");

  // Without a usable time the label stands for it.
  ChartModel untimed = Rows(ChartType::kBar, 1, 4);
  view.Show(untimed);
  EXPECT_EQ(view.HoverText(OverRow(4)), "#4   r4   -37");
}

TEST_F(ChartViewTest, AClickTellsTheRowAndADragDoesNot) {
  const ChartModel model = Rows(ChartType::kBar, 1, 50);
  view.Show(model);
  QSignalSpy clicked(&view, &ChartView::RowClicked);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, OverRow(17));
  // Told once a second click could no longer make it a double click.
  ASSERT_TRUE(clicked.wait(QApplication::doubleClickInterval() + 2000));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.takeFirst().at(0).toLongLong(), 17);

  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, OverRow(30));
  QTest::mouseMove(&view, OverRow(20));
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, OverRow(20));
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ChartViewTest, TheMarkedRowCarriesAVerticalLine) {
  const ChartModel model = Rows(ChartType::kLine, 30, 50);
  view.Show(model);
  view.MarkRow(12);
  EXPECT_EQ(view.MarkedRow(), 12);
  const QImage picture = Picture();
  const QRect plot = view.axisRect()->rect();
  int red = 0;
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    const QRgb pixel = picture.pixel(PixelOfRow(12), y);
    if (qRed(pixel) > 150 && qGreen(pixel) < 100) ++red;
  }
  EXPECT_GT(red, plot.height() / 3);
  view.MarkRow(51);  // beyond the rows
  EXPECT_EQ(view.MarkedRow(), 0);
}

TEST_F(ChartViewTest, TheWheelZoomsAroundTheMouseAndADoubleClickShowsAllRows) {
  const ChartModel model = Rows(ChartType::kBar, 1, 1000);
  view.Show(model);
  const QPoint at = OverRow(250);
  const double keyBefore = view.xAxis->pixelToCoord(at.x());
  QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * 3), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  EXPECT_FALSE(view.WholeRangeShown());
  EXPECT_LT(view.xAxis->range().size(), 800);
  EXPECT_NEAR(view.xAxis->pixelToCoord(at.x()), keyBefore, 1.0);

  // A drag moves the rows with the mouse.
  const double lowerBefore = view.xAxis->range().lower;
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(&view, at + QPoint(100, 0));
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at + QPoint(100, 0));
  EXPECT_LT(view.xAxis->range().lower, lowerBefore);

  // The double click's first click is no click on a row.
  QSignalSpy clicked(&view, &ChartView::RowClicked);
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(view.WholeRangeShown());
  EXPECT_DOUBLE_EQ(view.xAxis->range().lower, 0.5);
  EXPECT_DOUBLE_EQ(view.xAxis->range().upper, 1000.5);
  EXPECT_FALSE(clicked.wait(QApplication::doubleClickInterval() + 200));
}

// Another channel or style of the same records keeps the part zoomed to; the records of another
// load show whole.
TEST_F(ChartViewTest, AZoomHoldsForTheSameRowsOnly) {
  ChartModel model = Rows(ChartType::kBar, 1, 1000);
  view.Show(model);
  view.xAxis->setRange(100.5, 200.5);
  model.type = ChartType::kLine;
  model.penWidth = 30;
  ++model.drawing;
  view.Show(model);
  EXPECT_DOUBLE_EQ(view.xAxis->range().lower, 100.5);
  EXPECT_DOUBLE_EQ(view.xAxis->range().upper, 200.5);

  ChartModel other = Rows(ChartType::kLine, 30, 1200);
  other.drawing = model.drawing + 1;
  view.Show(other);
  EXPECT_TRUE(view.WholeRangeShown());
}

// A battery at 8.1 V is no flat line on an axis from 0: the value axis spans the values shown.
TEST_F(ChartViewTest, TheValueAxisFitsTheValuesShown) {
  ChartModel model;
  model.type = ChartType::kLine;
  model.penWidth = 30;
  for (int r = 0; r < 1000; ++r) {
    model.rows.emplace_back(r < 500 ? 8.1 + (r % 7) * 0.01 : 0.0);
    model.labels.emplace_back("x");
  }
  view.Show(model);
  EXPECT_LT(view.yAxis->range().lower, 0.0);
  view.xAxis->setRange(1, 400);
  EXPECT_GT(view.yAxis->range().lower, 8.0);
  EXPECT_LT(view.yAxis->range().upper, 8.2);
  EXPECT_LT(view.yAxis->range().lower, 8.1);
  EXPECT_GT(view.yAxis->range().upper, 8.16);
}

// Rows appended to the drawing shown are added to it: the chart is then the one a fresh view
// draws of the whole model, and a zoomed view keeps its zoom.
TEST_F(ChartViewTest, RowsAppendedToADrawingShowAsTheWholeModelWouldAndKeepTheZoom) {
  for (const ChartType type : {ChartType::kBar, ChartType::kLine}) {
    ChartModel model = Rows(type, 1, 2000);
    model.drawing = 7;
    view.Show(model);
    view.ShowWholeRange();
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
    EXPECT_EQ(view.TickRows(), fresh.TickRows());
    EXPECT_EQ(view.TickLabel(66), fresh.TickLabel(66));
    EXPECT_EQ(view.yAxis->range(), fresh.yAxis->range());
    EXPECT_EQ(view.xAxis->range(), fresh.xAxis->range());

    view.xAxis->setRange(100, 300);
    ChartModel more = Rows(type, 1, 3000);
    more.drawing = 7;
    view.Show(more);
    EXPECT_EQ(view.RowCount(), 3000);
    EXPECT_EQ(view.xAxis->range(), QCPRange(100, 300));
  }
}

TEST_F(ChartViewTest, TheTimeAxisSpacesTheRowsByTheirTimes) {
  const ChartModel model =
      AtTimes({"2026-03-14 10:21:00", "2026-03-14 10:21:10", "2026-03-14 10:21:20",
               "2026-03-14 11:56:00", "2026-03-14 11:56:10"});
  view.Show(model);
  EXPECT_FALSE(view.TimeAxisShown());
  EXPECT_EQ(view.KeyOfRow(4), 4.0);

  view.SetTimeAxis(true);
  ASSERT_TRUE(view.TimeAxisShown());
  EXPECT_EQ(view.KeyOfRow(4), TimeOf("2026-03-14 11:56:00"));
  EXPECT_NE(qSharedPointerDynamicCast<QCPAxisTickerDateTime>(view.xAxis->ticker()), nullptr);
  // The gap between the passes is wide, the records of a pass are close.
  EXPECT_GT(PixelOfRow(4) - PixelOfRow(3), 50 * (PixelOfRow(2) - PixelOfRow(1)));
  EXPECT_EQ(view.RowAt(PixelOfRow(4) - 3), 4);
  // The line is not drawn across the gap between the passes.
  const QImage picture = Picture();
  EXPECT_EQ(TopOfDrawing(picture, (PixelOfRow(3) + PixelOfRow(4)) / 2), -1);

  view.SetTimeAxis(false);
  EXPECT_EQ(view.KeyOfRow(4), 4.0);

  // A chart without times stays one row per record.
  view.SetTimeAxis(true);
  const ChartModel untimed = Rows(ChartType::kLine, 30, 5);
  view.Show(untimed);
  EXPECT_FALSE(view.TimeAxisShown());
}

}  // namespace
}  // namespace morvik::gui
