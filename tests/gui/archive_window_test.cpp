// The archive in the window: "Import files..." of File, "Archive", the Archive window's passes
// newest first opened by a double click or a range, and who heard the record shown on the line
// beside the time span, without moving what is there.
#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "gui/archive_window.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

using morvik::testing::KissRecording;
using morvik::testing::TelemetryFrame;

class ArchiveWindowTest : public WindowTest {
 protected:
  // The pass of 10:21 as the station heard it and OK2XYZ 0.8 s later, and one at 12:21.
  void ImportTwoPasses() {
    KissRecording morning;
    KissRecording friends;
    for (int i = 0; i < 4; ++i) {
      const std::string second = "2026-03-14 10:21:0" + std::to_string(2 * i);
      morning.Timestamp(second + ".100").Frame(TelemetryFrame().Raw(6, i).Ax25());
      friends.Timestamp(second + ".900").Frame(TelemetryFrame().Raw(6, i).Ax25());
    }
    morning.Timestamp("2026-03-14 12:21:00.000").Frame(TelemetryFrame().Raw(6, 9).Ax25());
    morning.WriteTo(inputs.File("own.kss"));
    friends.WriteTo(inputs.File("friend.kss"));
    dialogs.script.Choose({inputs.File("own.kss")});
    Action("MnuImportFiles")->trigger();
    app.GetSession().ImportFilesAs("OK2XYZ", {inputs.File("friend.kss")});
  }
  QTableWidget* Passes() { return Find<QTableWidget>("PassList"); }
  // The view takes a double click only on the row the press before it chose.
  void DoubleClick(int row) {
    const QPoint at = Passes()->visualItemRect(Passes()->item(row, 0)).center();
    QTest::mouseClick(Passes()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(Passes()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  morvik::testing::TempDir inputs;
};

TEST_F(ArchiveWindowTest, ListsThePassesNewestFirstAndOpensOneByADoubleClick) {
  ImportTwoPasses();
  EXPECT_EQ(messages.shown.front().title, "Import");
  Action("MnuArchivePasses")->trigger();
  ASSERT_NE(Window().PassesWindow(), nullptr);
  EXPECT_TRUE(Window().PassesWindow()->isVisible());
  ASSERT_EQ(Passes()->rowCount(), 2);
  const auto cell = [&](int row, int column) { return Passes()->item(row, column)->text(); };
  EXPECT_EQ(cell(0, 0), QStringLiteral("2026-03-14 12:21:00"));
  EXPECT_EQ(cell(1, 0), QStringLiteral("2026-03-14 10:21:00"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("6 s"));
  EXPECT_EQ(cell(1, 2), QStringLiteral("4"));
  EXPECT_EQ(cell(1, 3), QStringLiteral("4"));
  EXPECT_EQ(cell(1, 5), QStringLiteral("OK2XYZ, local"));
  EXPECT_EQ(Find<QLabel>("ArchiveLine")->text(),
            QString::fromStdString(home.File("archive.sqlite")) +
                QStringLiteral(": 5 frames, 9 receptions, 2 stations"));

  DoubleClick(1);
  EXPECT_EQ(Stores().RecordCount(), 4);
  EXPECT_EQ(Find<QLabel>("HeardByLabel")->text(),
            QStringLiteral("heard by 2: local, OK2XYZ +0.8 s"));
  EXPECT_EQ(Find<QLabel>("RecordTimeLabel")->toolTip(),
            QStringLiteral("heard by 2: local, OK2XYZ +0.8 s"));
  DoubleClick(0);
  EXPECT_EQ(Stores().RecordCount(), 1);
  EXPECT_EQ(Find<QLabel>("HeardByLabel")->text(), QStringLiteral("heard by 1: local"));
}

TEST_F(ArchiveWindowTest, OpensARangeOfTwoTimes) {
  ImportTwoPasses();
  Action("MnuArchivePasses")->trigger();
  // The range starts as the whole archive.
  EXPECT_EQ(Find<QDateTimeEdit>("RangeFrom")->dateTime().toString(Qt::ISODate),
            QStringLiteral("2026-03-14T10:21:00Z"));
  EXPECT_EQ(Find<QDateTimeEdit>("RangeTo")->dateTime().toString(Qt::ISODate),
            QStringLiteral("2026-03-14T12:21:00Z"));
  Find<QDateTimeEdit>("RangeFrom")
      ->setDateTime(QDateTime::fromString(QStringLiteral("2026-03-14T10:21:02Z"), Qt::ISODate));
  Find<QDateTimeEdit>("RangeTo")->setDateTime(
      QDateTime::fromString(QStringLiteral("2026-03-14T10:21:04Z"), Qt::ISODate));
  QTest::mouseClick(Find<QPushButton>("OpenRangeButton"), Qt::LeftButton);
  EXPECT_EQ(Stores().RecordCount(), 2);
  QTest::mouseClick(Find<QPushButton>("OpenAllButton"), Qt::LeftButton);
  EXPECT_EQ(Stores().RecordCount(), 5);
}

// The line of who heard the record stands left of TimeSpanLabel in its row, and a file's records
// leave it empty.
TEST_F(ArchiveWindowTest, TheProvenanceLineTakesTheRowOfTheTimeSpanBesideIt) {
  auto* heardBy = Find<QLabel>("HeardByLabel");
  auto* timeSpan = Find<QLabel>("TimeSpanLabel");
  OpenKiss({Example("pass.kss")});
  EXPECT_TRUE(heardBy->text().isEmpty());
  // Where it is with a file's records.
  const QRect spanBefore = timeSpan->geometry();
  ImportTwoPasses();
  app.GetSession().OpenPass(2);
  Window().Render();
  EXPECT_EQ(timeSpan->geometry(), spanBefore);
  EXPECT_FALSE(heardBy->geometry().intersects(timeSpan->geometry()));
  EXPECT_EQ(heardBy->geometry().top(), timeSpan->geometry().top());
  EXPECT_FALSE(heardBy->geometry().intersects(Find<QWidget>("ChannelChartGroup")->geometry()));
  EXPECT_FALSE(heardBy->geometry().intersects(Find<QWidget>("Tabs")->geometry()));
  EXPECT_FALSE(heardBy->text().isEmpty());
  OpenKiss({Example("pass.kss")});
  EXPECT_TRUE(heardBy->text().isEmpty());
}

}  // namespace
}  // namespace morvik::gui::testing
