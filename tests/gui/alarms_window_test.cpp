// The limits in the window: ValueBoxes in the colour of their level with the bound crossed as
// tooltip, the chart's bound lines and coloured rows (also while a live pass appends rows), the
// alarm list beside the channel groups, and the "TLM File" items of the limits.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cmath>
#include <thread>

#include "gui/alarm_pane.h"
#include "gui/alarm_table_model.h"
#include "gui/chart_view.h"
#include "gui/framed_group.h"
#include "support/scripted_server.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

using morvik::testing::ReadFile;
using morvik::testing::ScriptedServer;
using morvik::testing::ServerConnection;
using morvik::testing::WriteFile;

const QColor kBlack(0, 0, 0);
const QColor kAmber(150, 75, 0);
const QColor kRed(204, 0, 0);

constexpr int kCpuTemp = 16;       // in the sample limits: yellow above 25 C, red above 27 C
constexpr int kMagnetometer = 22;  // charted after a load; no limits

// Rows of the sample pass's CPU temp by level.
constexpr std::int64_t kGreenRow = 40;        // 22.18 C
constexpr std::int64_t kLoneYellowRow = 170;  // 25.06 C, between green rows
constexpr std::int64_t kYellowRow = 200;      // 25.55 C
constexpr std::int64_t kRedRow = 288;         // 27.40 C

class AlarmsWindowTest : public WindowTest {
 protected:
  AlarmsWindowTest() : WindowTest({{"limits.ini", ReadFile(Example("limits.ini"))}}) {}

  AlarmPane* Pane() { return Find<AlarmPane>("AlarmPane"); }
  QTableView* Table() { return Find<QTableView>("AlarmTable"); }
  ChartView* Chart() { return Find<ChartView>("ChannelChart"); }
  QString Cell(int row, int column, int role = Qt::DisplayRole) {
    return Table()->model()->index(row, column).data(role).toString();
  }
  QColor CellColour(int row) {
    return Table()->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
  }
  // The view takes a double click only on the row the press before it chose.
  void DoubleClick(int row) {
    const QPoint at = Table()->visualRect(Table()->model()->index(row, 1)).center();
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  void ChooseChannel(int channel) {
    QTest::mouseClick(Find<QRadioButton>(QStringLiteral("ChannelOption(%1)").arg(channel)),
                      Qt::LeftButton);
  }
  // The level each row of the chart is drawn in: the colour it is marked with, if any.
  std::vector<LimitLevel> MarkedLevels() {
    std::vector<LimitLevel> levels;
    const ChartLimitMarks& marks = Chart()->LimitMarks();
    for (int row = 1; row <= Chart()->RowCount(); ++row) {
      const bool red = marks.MarkedValue(LimitLevel::kRed, row).has_value();
      const bool yellow = marks.MarkedValue(LimitLevel::kYellow, row).has_value();
      EXPECT_FALSE(red && yellow) << row;
      levels.push_back(red ? LimitLevel::kRed : yellow ? LimitLevel::kYellow : LimitLevel::kGreen);
    }
    return levels;
  }
};

struct ValueBoxCase {
  std::int64_t record;
  const char* value;
  QColor colour;
  const char* tip;
};

TEST_F(AlarmsWindowTest, AValueBeyondABoundIsColouredAndBoldAndItsTooltipNamesTheBound) {
  OpenKiss({Example("pass.kss")});
  EXPECT_TRUE(notifier.notices.empty()) << "a recording read from a file is no live pass";
  const QColor background = Background(ValueBox(kCpuTemp));
  const ValueBoxCase cases[] = {
      {kRedRow, "27.40", kRed, "above the red high bound 27 C"},
      {kYellowRow, "25.55", kAmber, "above the yellow high bound 25 C"},
      {kGreenRow, "22.18", kBlack, ""},
  };
  for (const ValueBoxCase& c : cases) {
    Find<QScrollBar>("RecordSlider")->setValue(static_cast<int>(c.record));
    QLineEdit* box = ValueBox(kCpuTemp);
    EXPECT_EQ(box->text(), c.value) << c.record;
    EXPECT_EQ(box->palette().color(QPalette::Text), c.colour) << c.record;
    EXPECT_EQ(box->font().bold(), c.colour != kBlack) << c.record;
    EXPECT_EQ(box->toolTip(), c.tip) << c.record;
    EXPECT_EQ(Background(box), background) << c.record;
    // A channel without limits stays black whatever the record.
    EXPECT_EQ(ValueBox(kMagnetometer)->palette().color(QPalette::Text), kBlack) << c.record;
    EXPECT_FALSE(ValueBox(kMagnetometer)->font().bold()) << c.record;
  }
}

bool Reddish(const QColor& colour) {
  return colour.red() > 150 && colour.green() < 80 && colour.blue() < 80;
}
bool Bluish(const QColor& colour) {
  return colour.blue() > colour.red() + 50;
}

TEST_F(AlarmsWindowTest, TheChartDrawsTheBoundsAndTheRowsBeyondThemInTheirColours) {
  OpenKiss({Example("pass.kss")});
  ChartView* chart = Chart();
  EXPECT_TRUE(chart->LimitMarks().Lines().empty());
  EXPECT_EQ(MarkedLevels(), std::vector<LimitLevel>(300, LimitLevel::kGreen));

  ChooseChannel(kCpuTemp);
  const std::vector<ChartLimitLine> bounds{{-20, LimitLevel::kRed},
                                           {-10, LimitLevel::kYellow},
                                           {25, LimitLevel::kYellow},
                                           {27, LimitLevel::kRed}};
  EXPECT_EQ(chart->LimitMarks().Lines(), bounds);
  const std::vector<LimitLevel> levels = MarkedLevels();
  EXPECT_EQ(levels[kGreenRow - 1], LimitLevel::kGreen);
  EXPECT_EQ(levels[kLoneYellowRow - 1], LimitLevel::kYellow);
  EXPECT_EQ(levels[kYellowRow - 1], LimitLevel::kYellow);
  EXPECT_EQ(levels[kRedRow - 1], LimitLevel::kRed);
  EXPECT_EQ(chart->LimitMarks().MarkedValue(LimitLevel::kRed, kRedRow), chart->ValueOfRow(kRedRow));
  // The value axis takes in the bounds the values come near, not those far below them.
  EXPECT_LT(chart->yAxis->range().lower, 21.36);
  EXPECT_GT(chart->yAxis->range().lower, -10);
  EXPECT_GT(chart->yAxis->range().upper, 27.56);

  // Drawn: the bar of a red row is red, that of a green row blue, and the red high bound is a
  // dashed red line across the plot.
  chart->replot(QCustomPlot::rpImmediateRefresh);
  const QImage picture = chart->grab().toImage();
  const int bottom = chart->axisRect()->rect().bottom() - 2;
  const auto column = [&](std::int64_t row) {
    return static_cast<int>(std::lround(chart->xAxis->coordToPixel(chart->KeyOfRow(row)))) + 1;
  };
  EXPECT_TRUE(Reddish(picture.pixelColor(column(kRedRow), bottom)));
  EXPECT_TRUE(Bluish(picture.pixelColor(column(kGreenRow), bottom)));
  const int redBound = static_cast<int>(std::lround(chart->yAxis->coordToPixel(27)));
  int redPixels = 0;
  const QRect plot = chart->axisRect()->rect();
  for (int x = plot.left(); x < plot.left() + plot.width() / 2; ++x)
    redPixels += Reddish(picture.pixelColor(x, redBound)) ? 1 : 0;
  EXPECT_GT(redPixels, plot.width() / 8);
  EXPECT_LT(redPixels, plot.width() / 2) << "dashed";

  // A line marks the same rows; a channel without limits none.
  QTest::mouseClick(Find<QCheckBox>("ChannelBarBox"), Qt::LeftButton);
  EXPECT_EQ(chart->CurrentDrawing(), ChartView::Drawing::kLine);
  EXPECT_EQ(MarkedLevels(), levels);
  ChooseChannel(kMagnetometer);
  EXPECT_TRUE(chart->LimitMarks().Lines().empty());
  EXPECT_EQ(MarkedLevels(), std::vector<LimitLevel>(300, LimitLevel::kGreen));
}

TEST_F(AlarmsWindowTest, TheAlarmListShowsEachAlarmAndADoubleClickGoesToIt) {
  EXPECT_EQ(Pane()->Summary()->text(), "no records to check");
  EXPECT_EQ(Table()->model()->rowCount(), 0);
  OpenKiss({Example("pass.kss")});
  EXPECT_EQ(Pane()->Summary()->text(), "4 alarms: 1 red, 3 yellow");
  EXPECT_TRUE(Pane()->LimitsWarning()->isHidden());
  // Beside the channel groups, within the tab.
  const QRect pane = Pane()->geometry();
  EXPECT_GE(pane.left(), Find<FramedGroup>("MemCDHThermalGroup")->geometry().right());
  EXPECT_LE(pane.right(), Pane()->parentWidget()->width());
  EXPECT_GT(pane.width(), 480);

  ASSERT_EQ(Table()->model()->rowCount(), 4);
  QStringList headers;
  for (int c = 0; c < Table()->model()->columnCount(); ++c)
    headers << Table()->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"time (UTC)", "channel", "value", "bound crossed"}));
  const QStringList yellow{"2026-03-14 10:26:34", "16 CPU temp", "25.02 C",
                           "above the yellow high bound 25 C"};
  const QStringList red{"2026-03-14 10:26:48 to 10:30:58 (red from 10:30:00)", "16 CPU temp",
                        "27.56 C", "above the red high bound 27 C"};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Cell(0, c), yellow[c]) << c;
    EXPECT_EQ(Cell(3, c), red[c]) << c;
  }
  EXPECT_EQ(Cell(0, 0, Qt::ToolTipRole), "#168, yellow");
  EXPECT_EQ(Cell(3, 2, Qt::ToolTipRole), "#175 to #300 (red from #271), red");
  EXPECT_EQ(CellColour(0), kAmber);
  EXPECT_EQ(CellColour(3), kRed);

  // The red episode: its channel charted with its bounds, the slider at its first record.
  DoubleClick(3);
  EXPECT_EQ(Model().record.slider.Position(), 175);
  EXPECT_EQ(Find<QScrollBar>("RecordSlider")->value(), 175);
  EXPECT_TRUE(Find<QRadioButton>("ChannelOption(16)")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("ChannelOption(22)")->isChecked());
  EXPECT_TRUE(Find<FramedGroup>("ChannelChartGroup")->Title().startsWith("CPU temp"));
  EXPECT_EQ(Chart()->MarkedRow(), 175);
  EXPECT_EQ(Chart()->LimitMarks().Lines().size(), 4U);
  EXPECT_EQ(ValueBox(kCpuTemp)->text(), "25.13");
  EXPECT_EQ(ValueBox(kCpuTemp)->palette().color(QPalette::Text), kAmber);

  // Another alarm of the channel charted: the slider moves, the chart stays.
  const std::uint64_t drawing = Model().channelChart.chart.drawing;
  DoubleClick(1);
  EXPECT_EQ(Model().record.slider.Position(), 170);
  EXPECT_EQ(Model().channelChart.chart.drawing, drawing);
}

TEST_F(AlarmsWindowTest, TheTlmMenuWritesChecksAndReloadsTheLimits) {
  const std::string pass = home.File("pass.kss");
  WriteFile(pass, ReadFile(Example("pass.kss")));
  OpenKiss({pass});
  ChooseChannel(kCpuTemp);

  Action("MnuWriteAlarmsFile")->trigger();
  const std::string written = ReadFile(home.File("pass_alarms.csv"));
  EXPECT_NE(written.find("\n175;300;"), std::string::npos) << written;

  messages.shown.clear();
  Action("MnuCheckLimits")->trigger();
  ASSERT_EQ(messages.shown.size(), 1U);
  EXPECT_EQ(messages.shown[0].title, "Limits");
  EXPECT_EQ(messages.shown[0].text, "4 alarms: 1 red, 3 yellow");

  // Wider bounds, and a line that cannot be read.
  WriteFile(home.File("limits.ini"), "CPU temp = , , 26, 28\nno such channel = 1, 2, 3, 4\n");
  Action("MnuReloadLimits")->trigger();
  EXPECT_EQ(Table()->model()->rowCount(), 5);
  EXPECT_EQ(Pane()->Summary()->text(), "5 alarms: 5 yellow");
  EXPECT_EQ(Cell(4, 3), "above the yellow high bound 26 C");
  EXPECT_EQ(Cell(4, 0, Qt::ToolTipRole), "#233 to #300, yellow");
  EXPECT_EQ(CellColour(4), kAmber);
  const QLabel* warning = Pane()->LimitsWarning();
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->text(), "limits.ini: 1 line skipped");
  EXPECT_NE(warning->toolTip().indexOf("no such channel"), -1) << warning->toolTip().toStdString();
  const std::vector<ChartLimitLine> bounds{{26, LimitLevel::kYellow}, {28, LimitLevel::kRed}};
  EXPECT_EQ(Chart()->LimitMarks().Lines(), bounds);
  EXPECT_EQ(MarkedLevels()[kRedRow - 1], LimitLevel::kYellow);
  EXPECT_EQ(ValueBox(kCpuTemp)->palette().color(QPalette::Text), kBlack);
}

// A live pass: the chart of the CPU temp takes the rows as they come, and marks them as a drawing
// of all of them does; the alarm list grows by added rows, its open episode growing with them.
TEST_F(AlarmsWindowTest, RowsAppendedByALivePassKeepTheirColours) {
  const std::string pass = ReadFile(Example("pass.kss"));
  constexpr std::size_t kPieces = 8;
  ScriptedServer server({[&pass](const ServerConnection& connection) {
    const std::size_t piece = pass.size() / kPieces + 1;
    for (std::size_t at = 0; at < pass.size(); at += piece) {
      const std::string part = pass.substr(at, piece);
      connection.Send(morvik::testing::BytesOf(part));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }});
  Window().ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(server.Port()));
  ChooseChannel(kCpuTemp);
  const std::uint64_t drawing = Model().channelChart.chart.drawing;
  QSignalSpy resets(Table()->model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserts(Table()->model(), &QAbstractItemModel::rowsInserted);

  ASSERT_TRUE(QTest::qWaitFor([this] { return Chart()->RowCount() == 300; }, 20000))
      << Chart()->RowCount();
  EXPECT_EQ(Model().channelChart.chart.drawing, drawing) << "rows appended, not drawn anew";
  const std::vector<LimitLevel> appended = MarkedLevels();
  EXPECT_EQ(appended[kRedRow - 1], LimitLevel::kRed);
  EXPECT_EQ(appended[kLoneYellowRow - 1], LimitLevel::kYellow);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Table()->model()->rowCount() == 4; }, 20000))
      << Table()->model()->rowCount();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_GE(inserts.count(), 1);
  EXPECT_EQ(Cell(3, 0, Qt::ToolTipRole), "#175 to #300 (red from #271), red");
  EXPECT_EQ(Cell(3, 2), "27.56 C");
  // The CPU temp's episode reached red once, however often it went in and out of red after.
  ASSERT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(notifier.notices[0].summary, "Red value: CPU temp");
  EXPECT_TRUE(notifier.notices[0].body.startsWith("CPU temp 27."))
      << notifier.notices[0].body.toStdString();

  Action("MnuDisconnect")->trigger();
  ChooseChannel(kCpuTemp);  // all rows drawn at once
  EXPECT_NE(Model().channelChart.chart.drawing, drawing);
  EXPECT_EQ(MarkedLevels(), appended);
}

}  // namespace
}  // namespace morvik::gui::testing
