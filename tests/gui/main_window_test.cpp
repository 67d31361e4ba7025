// The main window renders the session's window model and turns events into its commands.
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/load_commands.h"
#include "gui/about_box.h"
#include "gui/chart_view.h"
#include "gui/files_tab.h"
#include "gui/fragment_map_view.h"
#include "gui/framed_group.h"
#include "gui/line_view.h"
#include "gui/qt_text.h"
#include "gui/user_guide.h"
#include "input/continuum_reader.h"
#include "support/frame_builder.h"
#include "support/test_paths.h"
#include "text/program_info.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

// Drives the whole window through its menus, clicks, slider moves and drops, with scripted dialogs
// in place of the user's answers. An event runs a command, the command changes the window model,
// and Render brings the widgets in line with it, so many checks compare a widget's text with the
// model's. While a command runs, further events are ignored and the controls they moved are set
// back. Most tests start by loading the sample pass, whose 300 records and two files give the
// expected numbers.
const QColor kIdle(240, 240, 240);
// The value box of the charted channel; once another channel is chosen it turns to kWhite.
const QColor kChosen(255, 255, 192);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);

// Row i of a list as the list shows it.
QString Row(const QListView* list, int i) {
  // Read from the list's model, so the row need not be painted or scrolled into sight.
  return list->model()->index(i, 0).data().toString();
}

// An expected menu entry: the name given to Action(), the text without its mnemonic mark, and the
// shortcut, empty where there is none.
struct MenuItem {
  const char* control;
  const char* text;
  QKeySequence keys;
};

TEST_F(WindowTest, OpensWithTheLayoutTextsAndColoursOfAFreshStart) {
  EXPECT_EQ(Window().objectName(), "MainWindow");
  EXPECT_EQ(Window().windowTitle(), "Morvik-1 telemetry decoder");
  // The classic 744 by 854 and the images/files tab's preview column of 520 to the right.
  EXPECT_EQ(Window().ClientArea().size(), QSize(1264, 854));

  auto* tabs = Find<QTabWidget>("Tabs");
  ASSERT_NE(tabs, nullptr);
  const QStringList tabTexts{"Telemetry", "ASCII beacon", "images/files", "telemetry dump",
                             "signal strength"};
  ASSERT_EQ(tabs->count(), tabTexts.size());
  for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), tabTexts[i]);
  EXPECT_EQ(tabs->currentIndex(), 0);

  const MenuItem items[] = {
      {"MenuFileOpen", "Open Kiss File", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"MnuOpenSatnogsCsv", "Open SatNOGS CSV", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
      {"MnuOpenContinuumFile", "Open Continuum file", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)},
      {"MnuConnect", "Connect to TNC...", QKeySequence(Qt::CTRL | Qt::Key_K)},
      {"MnuReconnect", "Reconnect now", QKeySequence()},
      {"MnuDisconnect", "Disconnect", QKeySequence()},
      {"MnuStation", "Station...", QKeySequence()},
      {"MnuOpenProgramFolder", "Open Program Folder", QKeySequence()},
      {"MenuFileExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {"WriteCSVFile", "Write CSV File", QKeySequence()},
      {"WriteTLMFile", "Write TLM File", QKeySequence()},
      {"MnuWriteMagFile", "Write Mag File", QKeySequence()},
      {"MnuWriteAlarmsFile", "Write Alarms File", QKeySequence()},
      {"MnuCheckLimits", "Check limits", QKeySequence()},
      {"MnuReloadLimits", "Reload limits", QKeySequence()},
      {"MnuForwardLoaded", "Forward loaded frames to SatNOGS...", QKeySequence()},
      {"MnuInfo", "Info", QKeySequence()},
      {"MnuUserGuide", "User Guide", QKeySequence(Qt::Key_F1)},
  };
  for (const MenuItem& item : items) {
    QAction* action = Action(item.control);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(QString(action->text()).remove(QLatin1Char('&')), item.text) << item.control;
    EXPECT_EQ(action->shortcut(), item.keys) << item.control;
  }
  QStringList menuTitles;
  for (QAction* action : Window().menuBar()->actions())
    menuTitles << QString(action->text()).remove(QLatin1Char('&'));
  EXPECT_EQ(menuTitles, (QStringList{"File", "TLM File", "Info", "Help"}));
  // Alt and a letter choose one title of the bar, and one item of a menu.
  const auto mnemonicsOf = [](const QList<QAction*>& actions) {
    QStringList letters;
    for (const QAction* action : actions) {
      const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
      if (action->isSeparator()) continue;
      EXPECT_GE(amp, 0) << action->text().toStdString();
      if (amp >= 0) letters << action->text().mid(amp + 1, 1).toLower();
    }
    return letters;
  };
  const auto distinct = [](QStringList letters) {
    const qsizetype count = letters.size();
    letters.removeDuplicates();
    return letters.size() == count;
  };
  EXPECT_TRUE(distinct(mnemonicsOf(Window().menuBar()->actions())));
  for (QAction* title : Window().menuBar()->actions()) {
    if (title->menu() == nullptr) continue;
    const QStringList letters = mnemonicsOf(title->menu()->actions());
    EXPECT_TRUE(distinct(letters))
        << title->text().toStdString() << ": " << letters.join(QLatin1Char(' ')).toStdString();
  }

  for (int i = 0; i < kChannelCount; ++i) {
    EXPECT_EQ(Find<QRadioButton>(QStringLiteral("ChannelOption(%1)").arg(i))->isChecked(), i == 5)
        << i;
    EXPECT_EQ(Find<QLabel>(QStringLiteral("NameLabel(%1)").arg(i))->text(),
              FromCore(kChannelTable[static_cast<std::size_t>(i)].name));
    EXPECT_TRUE(ValueBox(i)->text().isEmpty()) << i;
    EXPECT_EQ(Background(ValueBox(i)), kIdle) << i;
  }
  EXPECT_EQ(Find<QLabel>("UnitLabel(0)")->text(), "s");
  EXPECT_FALSE(Find<QLabel>("UnitLabel(0)")->isVisible()) << "no unit is shown under Platform";
  EXPECT_EQ(Find<QLabel>("UnitLabel(25)")->text(), "deg/s");
  EXPECT_TRUE(Find<QLabel>("UnitLabel(25)")->isVisible());

  EXPECT_TRUE(Find<FramedGroup>("ChannelChartGroup")->Title().isEmpty());
  for (const char* label : {"RecordTimeLabel", "TimeSpanLabel"})
    EXPECT_TRUE(Find<QLabel>(label)->text().isEmpty()) << label;
  for (const char* text : {"RecordCounter", "StatusLine"})
    EXPECT_TRUE(Find<QLineEdit>(text)->text().isEmpty()) << text;
  EXPECT_EQ(Find<QLineEdit>("StatusLine")->palette().color(QPalette::Text), kGrey);
  EXPECT_EQ(Find<FramedGroup>("PlatformGroup")->Title(), "Platform");
  EXPECT_EQ(Find<FramedGroup>("PlatformGroup")->TitleColour(), kGrey);
  EXPECT_EQ(Find<FramedGroup>("MagneticFieldCalculatedGroup")->Title(),
            "Magnetic field (calculated)");

  for (const char* box : {"ChannelBarBox", "CompletePassBox", "SignalBarBox"})
    EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
  auto* offset = Find<QScrollBar>("SignalOffset");
  EXPECT_EQ(offset->value(), 0);
  EXPECT_EQ(offset->minimum(), 0);
  EXPECT_EQ(offset->maximum(), 100);
  EXPECT_EQ(offset->singleStep(), 10);
  EXPECT_EQ(offset->pageStep(), 10);
  EXPECT_EQ(Find<QScrollBar>("RecordSlider")->value(), 1);
  EXPECT_TRUE(Find<QPushButton>("SnapshotButton")->isVisible());
  EXPECT_EQ(Find<QPushButton>("SnapshotButton")->text(), "S");
  EXPECT_EQ(Find<ChartView>("ChannelChart")->CurrentDrawing(), ChartView::Drawing::kEmpty);

  // The window background is exactly 240, 240, 240: the snapshot makes that colour transparent.
  const QImage picture = Window().ClientArea().grab().toImage();
  EXPECT_EQ(picture.pixelColor(2, 2), kIdle);
  EXPECT_EQ(picture.pixelColor(740, 850), kIdle);
}

TEST_F(WindowTest, OpenKissFileLoadsThePassAndShowsItsFirstRecord) {
  OpenKiss({Example("pass.kss")});

  // The request is indexed next, so a missing one must stop the test.
  ASSERT_EQ(dialogs.script.asked.size(), 1u);
  EXPECT_EQ(dialogs.script.asked[0].filter, kKissDialogFilter);
  EXPECT_TRUE(dialogs.script.asked[0].multipleSelection);
  // The command has to be over by now, because a busy window would ignore the events that follow.
  EXPECT_FALSE(Window().Busy());

  EXPECT_EQ(Find<QLineEdit>("RecordCounter")->text(), "#1 / 300");
  auto* slider = Find<QScrollBar>("RecordSlider");
  EXPECT_TRUE(slider->isEnabled());
  EXPECT_EQ(slider->maximum(), 300);
  EXPECT_EQ(slider->value(), 1);

  // Channel 22 is chosen and charted over the 300 records.
  EXPECT_TRUE(Find<QRadioButton>("ChannelOption(22)")->isChecked());
  // Loading moved the choice from channel 5 to 22, and the old option has to be cleared with it.
  EXPECT_FALSE(Find<QRadioButton>("ChannelOption(5)")->isChecked());
  EXPECT_EQ(Background(ValueBox(22)), kChosen);
  EXPECT_EQ(Background(ValueBox(0)), kWhite);
  EXPECT_EQ(Background(ValueBox(44)), kIdle);
  EXPECT_EQ(Find<FramedGroup>("ChannelChartGroup")->Title(), "magnetometer x      (nT)");
  auto* chart = Find<ChartView>("ChannelChart");
  EXPECT_EQ(chart->RowCount(), 300);
  EXPECT_EQ(chart->CurrentDrawing(), ChartView::Drawing::kBars);
  // This checks that the chart draws what the model holds, not that the values themselves are
  // right.
  EXPECT_EQ(DrawnRows(*chart), Model().channelChart.chart.rows);

  const WindowModel& model = Model();
  // The boxes and the model's texts share the channel number as their index, so a text in the
  // wrong box shows up here.
  for (int i = 0; i < kChannelCount; ++i)
    EXPECT_EQ(ValueBox(i)->text(),
              FromCore(model.channels.valueBoxes[static_cast<std::size_t>(i)]));
  EXPECT_TRUE(ValueBox(0)->text().startsWith("266400  ("));
  // The shown record is the first, so its time is also where the span starts; from 10:21:00 to
  // 10:30:58 is 598 seconds.
  EXPECT_EQ(Find<QLabel>("RecordTimeLabel")->text(), "2026-03-14 10:21:00");
  EXPECT_EQ(Find<QLabel>("TimeSpanLabel")->text(),
            "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:30:58");

  // The logs and the file catalogue.
  EXPECT_EQ(Find<LineView>("TelemetryDump")->LineCount(), model.dump.rows->Count());
  // One line for each of the 300 records and two more, 302 in all.
  EXPECT_EQ(Find<LineView>("TelemetryDump")->LineCount(), 2 + 300);
  EXPECT_EQ(Find<LineView>("BeaconLog")->LineCount(), model.beaconLog->Count());
  EXPECT_GT(Find<LineView>("BeaconLog")->LineCount(), 0);
  auto* catalogue = Find<QListView>("FileCatalogue");
  ASSERT_EQ(catalogue->model()->rowCount(), 2);
  // An entry is the file's number in hexadecimal, its name and its size in bytes.
  EXPECT_EQ(Row(catalogue, 0), "0A1F | pass_0314.bmp | 7734");
  EXPECT_FALSE(Find<QWidget>("LoadProgress")->isVisible());
}

TEST_F(WindowTest, TheSliderShowsOtherRecordsAndAnOptionChoosesTheChartedChannel) {
  OpenKiss({Example("pass.kss")});
  // Kept to prove that the values really change when the slider moves.
  const QString firstUptime = ValueBox(0)->text();

  // setValue emits the scroll bar's change signal before it returns, as a drag would, so the
  // window has already reacted on the next line.
  Find<QScrollBar>("RecordSlider")->setValue(120);
  EXPECT_EQ(Find<QLineEdit>("RecordCounter")->text(), "#120 / 300");
  EXPECT_NE(ValueBox(0)->text(), firstUptime);
  EXPECT_EQ(Find<QLabel>("RecordTimeLabel")->text(), FromCore(Model().record.timeLabel));
  // Comparing with the model alone would also pass if neither the label nor the model had moved,
  // so the first record's time is ruled out too.
  EXPECT_NE(Find<QLabel>("RecordTimeLabel")->text(), "2026-03-14 10:21:00");

  auto* option = Find<QRadioButton>("ChannelOption(9)");
  QTest::mouseClick(option, Qt::LeftButton);
  EXPECT_EQ(Model().channels.selectedChannel, 9);
  EXPECT_TRUE(option->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("ChannelOption(22)")->isChecked());
  EXPECT_EQ(Background(ValueBox(9)), kChosen);
  EXPECT_EQ(Background(ValueBox(22)), kWhite);
  EXPECT_EQ(Find<FramedGroup>("ChannelChartGroup")->Title(), "nice battery        (V)");
  EXPECT_EQ(DrawnRows(*Find<ChartView>("ChannelChart")), Model().channelChart.chart.rows);

  // A second click on the set option leaves it set, as the window model says.
  QTest::mouseClick(option, Qt::LeftButton);
  EXPECT_TRUE(option->isChecked());
  EXPECT_EQ(Background(ValueBox(9)), kChosen);
}

TEST_F(WindowTest, TheCheckBoxesAndTheOffsetRedrawTheCharts) {
  OpenKiss({Example("pass.kss")});
  dialogs.script.Choose({Example("pass_continuum.csv")});
  Action("MnuOpenContinuumFile")->trigger();
  ASSERT_EQ(dialogs.script.asked.size(), 2u);
  EXPECT_EQ(dialogs.script.asked[1].filter, kContinuumDialogFilter);
  EXPECT_FALSE(dialogs.script.asked[1].multipleSelection);

  auto* channelChart = Find<ChartView>("ChannelChart");
  auto* signalChart = Find<ChartView>("SignalChart");
  const int samples = signalChart->RowCount();
  ASSERT_GT(samples, 300);
  EXPECT_TRUE(signalChart->LegendShown());
  EXPECT_EQ(signalChart->CurrentPenPixels(), 1);

  QTest::mouseClick(Find<QCheckBox>("ChannelBarBox"), Qt::LeftButton);
  EXPECT_EQ(channelChart->CurrentDrawing(), ChartView::Drawing::kLine);
  EXPECT_EQ(channelChart->CurrentPenPixels(), 2);
  QTest::mouseClick(Find<QCheckBox>("ChannelBarBox"), Qt::LeftButton);
  EXPECT_EQ(channelChart->CurrentDrawing(), ChartView::Drawing::kBars);
  EXPECT_EQ(channelChart->CurrentPenPixels(), 1);

  Window().Tabs().setCurrentIndex(4);
  QTest::mouseClick(Find<QCheckBox>("SignalBarBox"), Qt::LeftButton);
  EXPECT_EQ(signalChart->CurrentDrawing(), ChartView::Drawing::kLine);
  EXPECT_EQ(signalChart->CurrentPenPixels(), 3);
  EXPECT_FALSE(Find<QCheckBox>("SignalBarBox")->isChecked());

  // Record mode: one row per record.
  QTest::mouseClick(Find<QCheckBox>("CompletePassBox"), Qt::LeftButton);
  EXPECT_EQ(signalChart->RowCount(), 300);
  const auto before = DrawnRows(*signalChart);
  const QCPRange valuesBefore = signalChart->yAxis->range();
  Find<QScrollBar>("SignalOffset")->setValue(30);
  EXPECT_EQ(Model().signal.offset, 30);
  EXPECT_EQ(Find<QLabel>("SignalOffsetText")->text(), "offset +30 dB");
  // The value axis is fitted to the levels, not to every offset they might get: it moves with them.
  EXPECT_LT(valuesBefore.size(), 60);
  EXPECT_DOUBLE_EQ(signalChart->yAxis->range().lower, valuesBefore.lower + 30);
  EXPECT_DOUBLE_EQ(signalChart->yAxis->range().upper, valuesBefore.upper + 30);
  const auto after = DrawnRows(*signalChart);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t r = 0; r < after.size(); ++r) {
    ASSERT_EQ(after[r].has_value(), before[r].has_value()) << r;
    if (after[r]) {
      EXPECT_DOUBLE_EQ(*after[r], *before[r] + 30) << r;
    }
  }
}

TEST_F(WindowTest, InfoChosenTwiceLeavesOneAboutBox) {
  Action("MnuInfo")->trigger();
  Action("MnuInfo")->trigger();

  int boxes = 0;
  // A closed box may still be among the top-level widgets, so only visible ones are counted.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "Info" && widget->isVisible()) ++boxes;
  EXPECT_EQ(boxes, 1);

  AboutBox* about = Window().About();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "Info");
  EXPECT_EQ(about->size(), QSize(569, 317));
  // The box must leave the main window usable, which a modal one would block.
  EXPECT_FALSE(about->isModal());
  EXPECT_EQ(about->VersionLine(), "Version 1.8    (27 Aug 2018)");
  EXPECT_EQ(about->BuildLine(), QStringLiteral("morvik-decoder %1, Qt %2")
                                    .arg(FromCore(kProgramVersion), QLatin1String(qVersion())));
  EXPECT_FALSE(about->Disclaimer().isEmpty());

  // The drawing of the satellite is greyscale.
  auto* drawing = about->findChild<QWidget*>("SatelliteDrawing");
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->size(), QSize(300, 213));
  const QImage picture = drawing->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // A set of bits, one for each of eight bands of 32 grey levels: grey 100 sets bit 3, since 100 /
  // 32 is 3. A blank picture would set a single bit, and at least five are asked for.
  int shades = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      // Equal red, green and blue make a grey; the first coloured pixel ends the test, so a
      // failure gives one message instead of thousands.
      ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
      shades |= 1 << (qRed(pixel) / 32);
    }
  }
  EXPECT_GE(__builtin_popcount(static_cast<unsigned>(shades)), 5) << "a drawing, not a blank";
}

// Installed, the program keeps its files away from the program; the File menu and the About box's
// link show that folder in the desktop's file manager, and a box tells its path when there is none.
TEST_F(WindowTest, TheFileMenuAndTheAboutBoxOpenTheProgramFolder) {
  const QString folder = FromCorePath(home.Path());
  Action("MnuOpenProgramFolder")->trigger();
  EXPECT_EQ(folders.opened, QStringList{folder});
  Action("MnuInfo")->trigger();
  auto* link = Window().About()->findChild<QLabel*>("ProgramFolderLabel");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->text().contains(folder.toHtmlEscaped())) << link->text().toStdString();
  emit link->linkActivated(QUrl::fromLocalFile(folder).toString());
  EXPECT_EQ(folders.opened, (QStringList{folder, folder}));
  EXPECT_TRUE(messages.shown.empty());

  folders.fails = true;
  Action("MnuOpenProgramFolder")->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Morvik-1 telemetry decoder");
  EXPECT_EQ(messages.shown[0].text,
            "No file manager could open the program folder: " + home.Path());
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kError);
}

// Where a widget stands in the part of the window's client area that is seen without scrolling.
QRect SeenAt(const QWidget* widget, const QScrollArea* scroll) {
  return QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
}

// On a 1366 by 768 screen every part of the window is seen at once: the channel chart and then
// the tabs give up height; a screen with room for it gets the classic layout back.
TEST_F(WindowTest, ASmallScreenShowsEveryPartOfTheWindowAtOnce) {
  OpenKiss({Example("pass.kss")});
  auto* scroll = Find<QScrollArea>("ClientScroll");
  Window().FitToScreen(QRect(0, 0, 1366, 768));
  QCoreApplication::processEvents();
  EXPECT_LE(Window().width(), 1366);
  EXPECT_LE(Window().height() + 30, 768) << "with room for a title bar";
  const QRect seen = scroll->viewport()->rect();
  for (const char* name : {"Tabs", "TimeSpanLabel", "ChannelChartGroup", "BottomRow",
                           "RecordSlider", "StatusLine", "RecordCounter", "SnapshotButton"}) {
    EXPECT_TRUE(seen.contains(SeenAt(Find<QWidget>(QLatin1String(name)), scroll))) << name;
  }
  // The Telemetry tab still holds all of its groups and the chart its controls.
  const QWidget* page = Find<QWidget>("TelemetryTab");
  for (const QWidget* group : page->findChildren<FramedGroup*>(Qt::FindDirectChildrenOnly))
    EXPECT_TRUE(page->rect().contains(group->geometry())) << group->objectName().toStdString();
  const QWidget* chartGroup = Find<QWidget>("ChannelChartGroup");
  for (const char* name : {"ChannelChart", "ChannelBarBox", "ChannelTimeBox"}) {
    EXPECT_TRUE(chartGroup->rect().contains(Find<QWidget>(QLatin1String(name))->geometry()))
        << name;
  }
  EXPECT_GT(Find<ChartView>("ChannelChart")->axisRect()->height(), 50);

  Window().FitToScreen(QRect(0, 0, 1920, 1080));
  EXPECT_EQ(Window().ClientArea().size(), QSize(1264, 854));
  EXPECT_EQ(Find<QWidget>("Tabs")->geometry(), QRect(8, 8, 1251, 481));
  EXPECT_EQ(Find<QWidget>("ChannelChartGroup")->geometry(), QRect(8, 508, 1251, 281));
  EXPECT_EQ(Find<QWidget>("BottomRow")->pos(), QPoint(8, 795));
}

// Before anything is loaded the window says how to begin; the times it shows say they are UTC,
// beside the texts the window model gives, which stay as they are.
TEST_F(WindowTest, TheEmptyWindowSaysHowToBeginAndTheTimesSayTheirZone) {
  auto* hint = Find<QLabel>("EmptyWindowHint");
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "Open a recording (Ctrl+O) or connect to a TNC (Ctrl+K)");
  EXPECT_FALSE(Find<QLabel>("TimeSpanZone")->isVisible());
  EXPECT_TRUE(Find<QLabel>("RecordTimeZone")->text().isEmpty());
  EXPECT_EQ(Find<QLabel>("RealtimeClockZone")->text(), "UTC");

  OpenKiss({Example("pass.kss")});
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(Find<QLabel>("TimeSpanLabel")->text(),
            "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:30:58");
  EXPECT_TRUE(Find<QLabel>("TimeSpanZone")->isVisible());
  EXPECT_EQ(Find<QLabel>("TimeSpanZone")->text(), "UTC");
  EXPECT_EQ(Find<QLabel>("RecordTimeLabel")->text(), "2026-03-14 10:21:00");
  EXPECT_EQ(Find<QLabel>("RecordTimeZone")->text(), "UTC");
  auto* chart = Find<ChartView>("ChannelChart");
  EXPECT_EQ(chart->TimeZoneShown(), "UTC");
  const QPoint row40(static_cast<int>(std::lround(chart->xAxis->coordToPixel(chart->KeyOfRow(40)))),
                     chart->axisRect()->center().y());
  EXPECT_TRUE(chart->HoverText(row40).startsWith("#40   2026-03-14 ") &&
              chart->HoverText(row40).contains(" UTC   "))
      << chart->HoverText(row40).toStdString();
  auto* alarms = Find<QTableView>("AlarmTable");
  EXPECT_EQ(alarms->model()->headerData(0, Qt::Horizontal).toString(), "time (UTC)");
}

// F1 shows the user guide inside the program, rendered with its pictures; its contents lead to
// their sections, and asking again raises the same guide.
TEST_F(WindowTest, TheUserGuideIsShownInsideTheProgram) {
  Action("MnuUserGuide")->trigger();
  UserGuide* guide = Window().Guide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isVisible());
  QTextBrowser* text = guide->Browser();
  EXPECT_TRUE(text->toPlainText().contains("Limits and alarms"));
  EXPECT_FALSE(text->toPlainText().contains("](#limits-and-alarms)")) << "rendered, not the source";
  EXPECT_FALSE(text->document()
                   ->resource(QTextDocument::ImageResource,
                              QUrl(QStringLiteral("screenshots/telemetry.png")))
                   .isNull());
  EXPECT_EQ(HeadingAnchor(QStringLiteral("Downloaded files and their preview")),
            "downloaded-files-and-their-preview");
  EXPECT_TRUE(guide->ShowSection(QStringLiteral("#limits-and-alarms")));
  EXPECT_GT(text->verticalScrollBar()->value(), 0);
  EXPECT_FALSE(guide->ShowSection(QStringLiteral("#no-such-section")));
  Action("MnuUserGuide")->trigger();
  EXPECT_EQ(Window().findChildren<UserGuide*>().size(), 1);
}

TEST_F(WindowTest, AnEventDuringACommandDoesNotStartASecondOne) {
  OpenKiss({Example("pass.kss")});
  // Set after the first load, so it runs only inside the second one, while that command is still
  // waiting for its dialog.
  dialogs.whileOpen = [this] {
    // The user acts while the dialog of "Open Kiss File" is open.
    EXPECT_TRUE(Window().Busy());
    Action("MenuFileOpen")->trigger();
    QTest::mouseClick(Find<QRadioButton>("ChannelOption(9)"), Qt::LeftButton);
    Find<QScrollBar>("RecordSlider")->setValue(50);
    QTest::mouseClick(Find<QCheckBox>("ChannelBarBox"), Qt::LeftButton);
  };
  OpenKiss({Example("pass.kss")});

  // One request for each OpenKiss; a third would mean that the nested trigger got through.
  EXPECT_EQ(dialogs.script.asked.size(), 2u) << "the second Open Kiss File did not run";
  EXPECT_EQ(Model().channels.selectedChannel, 22);
  // Qt had already switched this option when the window ignored the click, so it has to be set
  // back from the model. The same goes for the slider, moved to 50 and now at 1 again, and for the
  // bar box.
  EXPECT_FALSE(Find<QRadioButton>("ChannelOption(9)")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("ChannelOption(22)")->isChecked());
  EXPECT_EQ(Find<QScrollBar>("RecordSlider")->value(), 1);
  EXPECT_EQ(Find<QLineEdit>("RecordCounter")->text(), "#1 / 300");
  EXPECT_TRUE(Find<QCheckBox>("ChannelBarBox")->isChecked());
  EXPECT_FALSE(Window().Busy());
}

// The user's clicks during a command that changes nothing of their parts are undone all the same:
// the controls are compared with the model on every Render, whatever the revisions say.
TEST_F(WindowTest, ClicksIgnoredDuringACommandThatChangesNothingAreUndone) {
  OpenKiss({Example("pass.kss")});
  // A reference to the live model, so the second reading of the revisions sees whatever the
  // command did.
  const WindowModel& model = Model();
  // Equal revisions afterwards prove that the cancelled command stamped none of these parts, so
  // the controls were not set back by drawing a changed part again.
  const std::vector<std::uint64_t> revisions{model.channels.revision, model.record.revision,
                                             model.channelChart.revision, model.signal.revision};
  dialogs.whileOpen = [this] {
    Find<QRadioButton>("ChannelOption(9)")->click();
    Find<QCheckBox>("ChannelBarBox")->click();
    Find<QCheckBox>("CompletePassBox")->click();
    Find<QCheckBox>("SignalBarBox")->click();
    Find<QScrollBar>("SignalOffset")->setValue(40);
    Find<QScrollBar>("RecordSlider")->setValue(50);
  };
  // Without a chosen file the command ends with nothing loaded.
  dialogs.script.Cancel();
  Action("MnuOpenContinuumFile")->trigger();

  EXPECT_EQ((std::vector<std::uint64_t>{model.channels.revision, model.record.revision,
                                        model.channelChart.revision, model.signal.revision}),
            revisions);
  EXPECT_FALSE(Find<QRadioButton>("ChannelOption(9)")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("ChannelOption(22)")->isChecked());
  for (const char* box : {"ChannelBarBox", "CompletePassBox", "SignalBarBox"})
    EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
  // The offset had been moved to 40 and the record slider to 50; both return to the model's
  // values.
  EXPECT_EQ(Find<QScrollBar>("SignalOffset")->value(), 0);
  EXPECT_EQ(Find<QScrollBar>("RecordSlider")->value(), 1);
}

// A part is drawn again only once the presenter stamped it: text put into a widget behind the
// window's back stays while the commands leave its part alone.
TEST_F(WindowTest, RenderDrawsAPartAgainOnlyOnceItsRevisionMoved) {
  OpenKiss({Example("pass.kss")});
  auto* timeSpan = Find<QLabel>("TimeSpanLabel");
  const QString span = timeSpan->text();
  // A text that no command writes, so it vanishes only when the window sets the label again.
  timeSpan->setText(QStringLiteral("stale"));

  QTest::mouseClick(Find<QRadioButton>("ChannelOption(9)"), Qt::LeftButton);
  Window().Render();
  EXPECT_EQ(Find<FramedGroup>("ChannelChartGroup")->Title(), "nice battery        (V)");
  // The new chart title proves that a render took place, and the label kept its text through it
  // and through the extra Render call.
  EXPECT_EQ(timeSpan->text(), "stale");

  Find<QScrollBar>("RecordSlider")->setValue(120);
  // The slider move stamped the label's part. The old text returns unchanged, because the span
  // covers the whole pass and not the record shown.
  EXPECT_EQ(timeSpan->text(), span);
}

TEST_F(WindowTest, TheImagesFilesTabShowsTheReassemblyOfADoubleClickedEntry) {
  OpenKiss({Example("pass.kss")});
  auto* catalogue = Find<QListView>("FileCatalogue");
  ASSERT_EQ(catalogue->model()->rowCount(), 2);
  emit catalogue->doubleClicked(catalogue->model()->index(0, 0));

  // The picture of the sample pass lacks fragments 5 and 17.
  const DownloadsView& downloads = Model().downloads;
  auto* missing = Find<QListView>("MissingFragments");
  ASSERT_EQ(missing->model()->rowCount(), 2);
  EXPECT_EQ(Row(missing, 0), "5");
  EXPECT_EQ(Row(missing, 1), "17");
  const QString map = Find<QPlainTextEdit>("FragmentMap")->toPlainText();
  EXPECT_EQ(map, ShownFragmentMap(downloads.fragmentMap));
  EXPECT_EQ(map.count(QChar(0x2588)), 39);
  EXPECT_TRUE(map.endsWith(QLatin1Char('|')));
  EXPECT_EQ(Find<QLabel>("SegmentCountLabel")->text(), FromCore(downloads.segmentCountLabel));
  EXPECT_EQ(Find<QLabel>("SizeCheckLabel")->text(), FromCore(downloads.sizeCheckLabel));
  EXPECT_EQ(Find<QLineEdit>("ImageIdBox")->text(), FromCore(downloads.imageIdBox));
  // The digest check stands right above the size check, below the map.
  Window().Tabs().setCurrentIndex(2);
  QCoreApplication::processEvents();
  auto* digest = Find<QLabel>("DigestLabel");
  EXPECT_EQ(digest->text(), FromCore(downloads.digestLabel));
  EXPECT_TRUE(digest->text().startsWith(QStringLiteral("MD5 WRONG: announced 04f63d51789e3871, ")));
  const QRect size = Find<QLabel>("SizeCheckLabel")->geometry();
  EXPECT_EQ(digest->geometry().left(), size.left());
  EXPECT_LT(digest->geometry().bottom(), size.top());
  EXPECT_LT(Find<QPlainTextEdit>("FragmentMap")->geometry().bottom(), digest->geometry().top());
}

TEST_F(WindowTest, AFourGigabyteAnnouncementShowsOneEntryForTheCheckNumbersThatCannotArrive) {
  // The recording is built here: a header that announces 4294967295 bytes, and fragment 999 as the
  // only data.
  const std::string path = home.File("announce.kss");
  morvik::testing::KissRecording()
      .Frame(morvik::testing::HeaderFragment(0x0A1F, 192, 4294967295u, {}, "big.bin"))
      .Frame(morvik::testing::FragmentFrame(0x0A1F, 999, morvik::testing::Bytes(192, 0xAB)))
      .WriteTo(path);
  OpenKiss({path});
  auto* catalogue = Find<QListView>("FileCatalogue");
  emit catalogue->doubleClicked(catalogue->model()->index(0, 0));

  auto* missing = Find<QListView>("MissingFragments");
  // One entry each for 0 to 998 and one for the whole range from 1000 on, so the list stays short
  // however large the announced size is.
  ASSERT_EQ(missing->model()->rowCount(), 1000);
  EXPECT_EQ(Row(missing, 998), "998");
  // 22369621 * 192 is 4294967232, which leaves 63 bytes for one more fragment, so there are
  // 22369622 of them and the last is number 22369621.
  EXPECT_EQ(Row(missing, 999), "1000-22369621");
  const QString map = Find<QPlainTextEdit>("FragmentMap")->toPlainText();
  // A dot for each of the 999 missing fragments, a block for number 999, and "+" for the numbers
  // that cannot arrive.
  EXPECT_EQ(map, QString(999, QLatin1Char('.')) + QChar(0x2588) + QStringLiteral("+|"));
  // One of 22369622 fragments is there, so the number missing happens to equal the last fragment's
  // number.
  EXPECT_EQ(Find<QLabel>("SegmentCountLabel")->text(), "1 segments ok 22369621 segments missing ");
}

// Dropped files go to OpenFiles in one command: each is loaded by its kind, none asks a dialog,
// and a file of no known kind is named in a box.
TEST_F(WindowTest, FilesDroppedOnTheWindowAreLoadedByTheirKindWithoutAskingTheUser) {
  const std::string stranger = home.File("notes.bin");
  std::ofstream(stranger, std::ios::binary) << std::string("\x01\x02\x03 nothing to decode", 20);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(FromCorePath(Example("pass_continuum.csv"))),
                 QUrl::fromLocalFile(FromCorePath(stranger)),
                 QUrl::fromLocalFile(FromCorePath(Example("pass.kss")))});

  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &drop);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Stores().RecordCount() == 300; }))
      << Stores().RecordCount();

  EXPECT_TRUE(dialogs.script.asked.empty());
  EXPECT_FALSE(Stores().SignalSamples().empty());
  EXPECT_EQ(Find<QLineEdit>("RecordCounter")->text(), "#1 / 300");
  EXPECT_GT(Find<ChartView>("SignalChart")->RowCount(), 300);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("notes.bin"), std::string::npos);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kInformation);
}

// The command line's files and "Open Recent" may name a file relative to the current folder: it
// is opened, and remembered, by its whole path.
TEST_F(WindowTest, AFileNamedRelativeToTheCurrentFolderIsOpenedByItsWholePath) {
  // The bare file name can be found only while the examples folder is the current one, so this
  // comes before OpenFiles.
  const morvik::testing::CurrentDirectory examples(morvik::testing::ExamplesDir());
  Window().OpenFiles({QStringLiteral("pass.kss")});
  EXPECT_EQ(Stores().RecordCount(), 300);
  // front() of an empty list is undefined, so the list is checked first.
  ASSERT_FALSE(Model().recordings.recent.empty());
  EXPECT_EQ(FromCorePath(Model().recordings.recent.front()),
            QFileInfo(FromCorePath(Example("pass.kss"))).absoluteFilePath());
}

// The three open items of the File menu ask the dialog for their files; a cancelled dialog leaves
// the window as it was.
TEST_F(WindowTest, TheOpenItemsAskTheDialogAndACancelChangesNothing) {
  // A menu entry and the dialog settings it must ask for; the Continuum entry alone takes a single
  // file.
  struct OpenItem {
    const char* control;
    std::string_view title;
    std::string_view filter;
    bool multipleSelection;
  };
  const OpenItem items[] = {
      {"MenuFileOpen", "Open Kiss File", kKissDialogFilter, true},
      {"MnuOpenSatnogsCsv", "Open SatNOGS CSV", kSatnogsDialogFilter, true},
      {"MnuOpenContinuumFile", "Open Continuum file", kContinuumDialogFilter, false},
  };
  for (const OpenItem& item : items) {
    dialogs.script.Cancel();
    Action(item.control)->trigger();
    ASSERT_FALSE(dialogs.script.asked.empty()) << item.control;
    // The script collects the requests of all turns, so the last one belongs to this entry.
    const OpenDialogSettings& asked = dialogs.script.asked.back();
    EXPECT_EQ(asked.title, item.title) << item.control;
    EXPECT_EQ(asked.filter, item.filter) << item.control;
    EXPECT_EQ(asked.multipleSelection, item.multipleSelection) << item.control;
  }
  // Three entries and three requests, so each entry asked exactly once.
  EXPECT_EQ(dialogs.script.asked.size(), std::size(items));
  EXPECT_EQ(Stores().RecordCount(), 0);
  EXPECT_TRUE(Stores().SignalSamples().empty());
  EXPECT_TRUE(Model().recordings.current.empty());
  // The slider is enabled by loading records, and none were loaded.
  EXPECT_FALSE(Find<QScrollBar>("RecordSlider")->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace morvik::gui::testing
