// The orbit in the window: "Set orbit elements (TLE)..." takes a file through its dialog, the group
// "Satellite at QTH" shows the orbit's values of the record shown beside the orbit's pane and the
// passes ahead, the channel chart shades the eclipses behind the rows on both axes, and a record
// that cannot have been heard is flagged below its time.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "gui/orbit_pane.h"
#include "text/time_text.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

class OrbitWindowTest : public WindowTest {
 protected:
  // The example station, its NORAD number and the sample elements, as the dialog gives them.
  void StationAndElements() {
    app.GetSession().SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
    app.GetSession().SetNorad(99999);
    dialogs.script.Choose({Example("morvik1.tle")});
    Action("MnuSetOrbitElements")->trigger();
  }

  // Telemetry every two minutes for six hours about the sample pass, and a record at 16:00, when
  // the satellite is far below the station's horizon.
  std::string SixHours() {
    morvik::testing::KissRecording capture;
    const std::int64_t first = *DateToUnixTime("2026-03-14 06:00:00");
    for (std::int64_t minute = 0; minute < 360; minute += 2) {
      capture.Timestamp(*UnixTimeToDate(static_cast<double>(first + minute * 60)))
          .Frame(morvik::testing::TelemetryFrame().Raw(9, 8000 + minute).Ax25());
    }
    capture.Timestamp("2026-03-14 16:00:00")
        .Frame(morvik::testing::TelemetryFrame().Raw(9, 7000).Ax25());
    const std::string path = inputs.File("six_hours.kss");
    capture.WriteTo(path);
    return path;
  }

  TempDir inputs;
};

TEST_F(OrbitWindowTest, TheGroupShowsTheOrbitsValuesOfTheRecordBesideTheOrbitAndItsPasses) {
  StationAndElements();
  ASSERT_FALSE(dialogs.script.asked.empty());
  EXPECT_EQ(dialogs.script.asked.back().title, "Set orbit elements (TLE)");
  OpenKiss({Example("pass.kss")});
  Find<QScrollBar>("RecordSlider")->setValue(150);
  const ChannelRows& rows = Model().channels;
  for (int channel = 42; channel <= 44; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(ValueBox(channel)->text(), QString::fromStdString(rows.valueBoxes[channel]));
  }
  EXPECT_NE(ValueBox(43)->text(), QStringLiteral("0.00"));
  EXPECT_EQ(ValueBox(44)->text(), QStringLiteral("100.00"));
  EXPECT_EQ(Background(ValueBox(44)), QColor(Qt::white));

  auto* pane = Find<OrbitPane>("OrbitPane");
  EXPECT_EQ(pane->Summary()->text(),
            QStringLiteral("MORVIK-1 (NORAD 99999), elements of 2026-03-11 08:50:10 UTC"));
  EXPECT_EQ(Find<QWidget>("SatelliteAtQTHGroup")->toolTip(), pane->Summary()->text());
  // The window asked for the passes from now on when it opened; asked again from the pass.
  app.GetSession().ShowPassesAhead(*DateToUnixTime("2026-03-14 10:00:00"), 48);
  Window().Render();
  ASSERT_EQ(pane->Passes()->count(), static_cast<int>(Model().orbit.passesAhead.size()));
  ASSERT_GT(pane->Passes()->count(), 3);
  EXPECT_EQ(pane->Passes()->item(0)->text(),
            QString::fromStdString(Model().orbit.passesAhead[0].line));
  EXPECT_TRUE(pane->Passes()->item(0)->text().startsWith(QStringLiteral("2026-03-14 10:2")));
  EXPECT_EQ(pane->PassesNote()->text(),
            QStringLiteral("passes over the station in the next 48 hours:"));
  // The pane stands beside the groups, below the beacon log, and leaves them where they were.
  Window().Tabs().setCurrentIndex(1);
  QCoreApplication::processEvents();
  const QRect qth = Find<QWidget>("SatelliteAtQTHGroup")->geometry();
  EXPECT_GT(pane->geometry().left(), qth.right());
  EXPECT_EQ(pane->geometry().top(), qth.top());
  EXPECT_TRUE(pane->isVisible());
  EXPECT_GT(pane->Passes()->height(), 40);
}

TEST_F(OrbitWindowTest, TheChannelChartShadesTheEclipsesBehindItsRowsOnBothAxes) {
  StationAndElements();
  OpenKiss({SixHours()});
  Find<QRadioButton>("ChannelOption(9)")->click();
  Find<QAbstractButton>("ChannelBarBox")->click();  // a line, over the shading
  auto* chart = Find<ChartView>("ChannelChart");
  const ChartModel& model = Model().channelChart.chart;
  ASSERT_GE(model.eclipseRows.size(), 3u);
  ASSERT_EQ(chart->Eclipses().Spans().size(), model.eclipseRows.size());
  EXPECT_EQ(chart->Eclipses().Spans()[0],
            std::pair(static_cast<double>(model.eclipseRows[0].first) - 0.5,
                      static_cast<double>(model.eclipseRows[0].last) + 0.5));
  const std::vector<std::pair<int, int>> bands = chart->Eclipses().Bands();
  ASSERT_EQ(bands.size(), model.eclipseRows.size());
  // Drawn behind the rows: above the line in the middle of a band lies the shade, and beside the
  // bands the plot's white.
  const QImage picture = chart->grab().toImage();
  const int top = chart->axisRect()->top() + 2;
  const int middle = (bands[1].first + bands[1].second) / 2;
  EXPECT_EQ(picture.pixelColor(middle, top), ChartEclipses::kShade);
  EXPECT_EQ(picture.pixelColor(bands[1].second + 3, top), QColor(Qt::white));

  Find<QAbstractButton>("ChannelTimeBox")->click();
  ASSERT_EQ(chart->Eclipses().Spans().size(), model.eclipses.size());
  EXPECT_EQ(chart->Eclipses().Spans()[1],
            std::pair(model.eclipses[1].begin, model.eclipses[1].end));
  EXPECT_FALSE(chart->Eclipses().Bands().empty());
}

TEST_F(OrbitWindowTest, ARecordThatCannotHaveBeenHeardIsFlaggedBelowItsTime) {
  StationAndElements();
  OpenKiss({SixHours()});
  auto* flag = Find<QLabel>("RecordOrbitFlag");
  auto* time = Find<QLabel>("RecordTimeLabel");
  auto* slider = Find<QScrollBar>("RecordSlider");
  slider->setValue(slider->maximum());  // 16:00
  ASSERT_FALSE(Model().record.orbitFlag.empty());
  EXPECT_TRUE(flag->isVisible());
  EXPECT_EQ(flag->text(), QString::fromStdString(Model().record.orbitFlag));
  EXPECT_TRUE(flag->text().endsWith(QStringLiteral(" deg: check the clock or the elements")));
  EXPECT_EQ(time->toolTip(), flag->text());
  slider->setValue(134);  // 10:26, the pass's highest point
  EXPECT_FALSE(flag->isVisible());
  EXPECT_TRUE(time->toolTip().isEmpty());
}

// Without elements the group is as the window always showed it, and the pane says what to do.
TEST_F(OrbitWindowTest, WithoutElementsTheGroupIsAsItWasAndThePaneSaysWhy) {
  OpenKiss({Example("pass.kss")});
  EXPECT_EQ(ValueBox(42)->text(), QStringLiteral("0.00"));
  EXPECT_EQ(ValueBox(44)->text(), QString());
  EXPECT_EQ(Background(ValueBox(44)), QColor(240, 240, 240));
  auto* pane = Find<OrbitPane>("OrbitPane");
  EXPECT_EQ(pane->Summary()->text(),
            QStringLiteral("no orbit elements (File, \"Set orbit elements (TLE)...\")"));
  EXPECT_EQ(pane->Passes()->count(), 0);
  EXPECT_TRUE(Find<ChartView>("ChannelChart")->Eclipses().Spans().empty());
}

}  // namespace
}  // namespace morvik::gui::testing
