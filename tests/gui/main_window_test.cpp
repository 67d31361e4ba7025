// The main window renders the session's window model and turns events into its commands.
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "app/load_commands.h"
#include "gui/about_box.h"
#include "gui/chart_view.h"
#include "gui/files_tab.h"
#include "gui/framed_group.h"
#include "gui/line_view.h"
#include "gui/qt_text.h"
#include "input/continuum_reader.h"
#include "support/frame_builder.h"
#include "text/program_info.h"
#include "url_recorder.h"
#include "window_fixture.h"

namespace morvik::gui::testing {
namespace {

const QColor kIdle(240, 240, 240);
const QColor kChosen(255, 255, 192);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);

// Row i of a list as the list shows it.
QString Row(const QListView* list, int i) {
  return list->model()->index(i, 0).data().toString();
}

struct MenuItem {
  const char* control;
  const char* text;
  QKeySequence keys;
};

TEST_F(WindowTest, OpensWithTheLayoutTextsAndColoursOfAFreshStart) {
  EXPECT_EQ(Window().objectName(), "Form1");
  EXPECT_EQ(Window().windowTitle(), "Morvik-1 telemetry decoder");
  // The classic 744 by 854 and the images/files tab's preview column of 520 to the right.
  EXPECT_EQ(Window().ClientArea().size(), QSize(1264, 854));

  auto* tabs = Find<QTabWidget>("SSTab1");
  ASSERT_NE(tabs, nullptr);
  const QStringList tabTexts{"Telemetry", "ASCII beacon", "images/files", "telemetry dump",
                             "signal strength"};
  ASSERT_EQ(tabs->count(), tabTexts.size());
  for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), tabTexts[i]);
  EXPECT_EQ(tabs->currentIndex(), 0);

  const MenuItem items[] = {
      {"MenuFileOpen", "Open Kiss File", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"MnuOpenServerLog", "Open SatNOGS CSV", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
      {"MnuOpenCont", "Open Continuum file", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)},
      {"MnuConnect", "Connect to TNC...", QKeySequence(Qt::CTRL | Qt::Key_K)},
      {"MnuDisconnect", "Disconnect", QKeySequence()},
      {"MnuOpenProgramFolder", "Open Program Folder", QKeySequence()},
      {"MenuFileExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {"WriteCSVFile", "Write CSV File", QKeySequence()},
      {"WriteTLMFile", "Write TLM File", QKeySequence()},
      {"MnuWriteMagFile", "Write Mag File", QKeySequence()},
      {"MnuWriteAlarmsFile", "Write Alarms File", QKeySequence()},
      {"MnuCheckLimits", "Check limits", QKeySequence()},
      {"MnuReloadLimits", "Reload limits", QKeySequence()},
      {"MnuInfo", "Info", QKeySequence()},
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
  EXPECT_EQ(menuTitles, (QStringList{"File", "TLM File", "Info"}));

  for (int i = 0; i < kChannelCount; ++i) {
    EXPECT_EQ(Find<QRadioButton>(QStringLiteral("Option1(%1)").arg(i))->isChecked(), i == 5) << i;
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Label1(%1)").arg(i))->text(),
              FromCore(kChannelTable[static_cast<std::size_t>(i)].name));
    EXPECT_TRUE(ValueBox(i)->text().isEmpty()) << i;
    EXPECT_EQ(Background(ValueBox(i)), kIdle) << i;
  }
  EXPECT_EQ(Find<QLabel>("Label2(0)")->text(), "s");
  EXPECT_FALSE(Find<QLabel>("Label2(0)")->isVisible()) << "no unit is shown under Platform";
  EXPECT_EQ(Find<QLabel>("Label2(25)")->text(), "deg/s");
  EXPECT_TRUE(Find<QLabel>("Label2(25)")->isVisible());

  EXPECT_TRUE(Find<FramedGroup>("Frame1")->Title().isEmpty());
  for (const char* label : {"Label5", "Label9"})
    EXPECT_TRUE(Find<QLabel>(label)->text().isEmpty()) << label;
  for (const char* text : {"Text2", "Text4"})
    EXPECT_TRUE(Find<QLineEdit>(text)->text().isEmpty()) << text;
  EXPECT_EQ(Find<QLineEdit>("Text4")->palette().color(QPalette::Text), kGrey);
  EXPECT_EQ(Find<FramedGroup>("Frame3")->Title(), "Platform");
  EXPECT_EQ(Find<FramedGroup>("Frame3")->TitleColour(), kGrey);
  EXPECT_EQ(Find<FramedGroup>("Frame8")->Title(), "Magnetic field (calculated)");

  for (const char* box : {"Check1", "Check2", "Check3"})
    EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
  auto* offset = Find<QScrollBar>("HScroll2");
  EXPECT_EQ(offset->value(), 0);
  EXPECT_EQ(offset->minimum(), 0);
  EXPECT_EQ(offset->maximum(), 100);
  EXPECT_EQ(offset->singleStep(), 10);
  EXPECT_EQ(offset->pageStep(), 10);
  EXPECT_EQ(Find<QScrollBar>("HScroll1")->value(), 1);
  EXPECT_TRUE(Find<QPushButton>("Command1")->isVisible());
  EXPECT_EQ(Find<QPushButton>("Command1")->text(), "S");
  EXPECT_EQ(Find<ChartView>("MSChart1")->CurrentDrawing(), ChartView::Drawing::kEmpty);

  // The window background is exactly 240, 240, 240: the snapshot makes that colour transparent.
  const QImage picture = Window().ClientArea().grab().toImage();
  EXPECT_EQ(picture.pixelColor(2, 2), kIdle);
  EXPECT_EQ(picture.pixelColor(740, 850), kIdle);
}

TEST_F(WindowTest, OpenKissFileLoadsThePassAndShowsItsFirstRecord) {
  OpenKiss({Example("pass.kss")});

  ASSERT_EQ(dialogs.script.asked.size(), 1u);
  EXPECT_EQ(dialogs.script.asked[0].filter, kKissDialogFilter);
  EXPECT_TRUE(dialogs.script.asked[0].multipleSelection);
  EXPECT_FALSE(Window().Busy());

  EXPECT_EQ(Find<QLineEdit>("Text2")->text(), "#1 / 300");
  auto* slider = Find<QScrollBar>("HScroll1");
  EXPECT_TRUE(slider->isEnabled());
  EXPECT_EQ(slider->maximum(), 300);
  EXPECT_EQ(slider->value(), 1);

  // Channel 22 is chosen and charted over the 300 records.
  EXPECT_TRUE(Find<QRadioButton>("Option1(22)")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("Option1(5)")->isChecked());
  EXPECT_EQ(Background(ValueBox(22)), kChosen);
  EXPECT_EQ(Background(ValueBox(0)), kWhite);
  EXPECT_EQ(Background(ValueBox(44)), kIdle);
  EXPECT_EQ(Find<FramedGroup>("Frame1")->Title(), "magnetometer x      (nT)");
  auto* chart = Find<ChartView>("MSChart1");
  EXPECT_EQ(chart->RowCount(), 300);
  EXPECT_EQ(chart->CurrentDrawing(), ChartView::Drawing::kBars);
  EXPECT_EQ(DrawnRows(*chart), Model().channelChart.rows);

  const WindowModel& model = Model();
  for (int i = 0; i < kChannelCount; ++i)
    EXPECT_EQ(ValueBox(i)->text(),
              FromCore(model.channels.valueBoxes[static_cast<std::size_t>(i)]));
  EXPECT_TRUE(ValueBox(0)->text().startsWith("266400  ("));
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "2026-03-14 10:21:00");
  EXPECT_EQ(Find<QLabel>("Label9")->text(),
            "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:30:58");

  // The logs and the file catalogue.
  EXPECT_EQ(Find<LineView>("Text7")->LineCount(), model.telemetryDump->LineCount());
  EXPECT_EQ(Find<LineView>("Text7")->LineCount(), 2 + 300);
  EXPECT_EQ(Find<LineView>("Text3")->LineCount(), model.beaconLog->LineCount());
  EXPECT_GT(Find<LineView>("Text3")->LineCount(), 0);
  auto* catalogue = Find<QListView>("List2");
  ASSERT_EQ(catalogue->model()->rowCount(), 2);
  EXPECT_EQ(Row(catalogue, 0), "0A1F | pass_0314.bmp | 7734");
  EXPECT_FALSE(Find<QWidget>("ProgressBar1")->isVisible());
}

TEST_F(WindowTest, TheSliderShowsOtherRecordsAndAnOptionChoosesTheChartedChannel) {
  OpenKiss({Example("pass.kss")});
  const QString firstUptime = ValueBox(0)->text();

  Find<QScrollBar>("HScroll1")->setValue(120);
  EXPECT_EQ(Find<QLineEdit>("Text2")->text(), "#120 / 300");
  EXPECT_NE(ValueBox(0)->text(), firstUptime);
  EXPECT_EQ(Find<QLabel>("Label5")->text(), FromCore(Model().recordTimeLabel));
  EXPECT_NE(Find<QLabel>("Label5")->text(), "2026-03-14 10:21:00");

  auto* option = Find<QRadioButton>("Option1(9)");
  QTest::mouseClick(option, Qt::LeftButton);
  EXPECT_EQ(Model().selectedChannel, 9);
  EXPECT_TRUE(option->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("Option1(22)")->isChecked());
  EXPECT_EQ(Background(ValueBox(9)), kChosen);
  EXPECT_EQ(Background(ValueBox(22)), kWhite);
  EXPECT_EQ(Find<FramedGroup>("Frame1")->Title(), "nice battery        (V)");
  EXPECT_EQ(DrawnRows(*Find<ChartView>("MSChart1")), Model().channelChart.rows);

  // A second click on the set option leaves it set, as the window model says.
  QTest::mouseClick(option, Qt::LeftButton);
  EXPECT_TRUE(option->isChecked());
  EXPECT_EQ(Background(ValueBox(9)), kChosen);
}

TEST_F(WindowTest, TheCheckBoxesAndTheOffsetRedrawTheCharts) {
  OpenKiss({Example("pass.kss")});
  dialogs.script.Choose({Example("pass_continuum.csv")});
  Action("MnuOpenCont")->trigger();
  ASSERT_EQ(dialogs.script.asked.size(), 2u);
  EXPECT_EQ(dialogs.script.asked[1].filter, kContinuumDialogFilter);
  EXPECT_FALSE(dialogs.script.asked[1].multipleSelection);

  auto* channelChart = Find<ChartView>("MSChart1");
  auto* signalChart = Find<ChartView>("MSChart3");
  const int samples = signalChart->RowCount();
  ASSERT_GT(samples, 300);
  EXPECT_TRUE(signalChart->LegendShown());
  EXPECT_EQ(signalChart->CurrentPenPixels(), 1);

  QTest::mouseClick(Find<QCheckBox>("Check1"), Qt::LeftButton);
  EXPECT_EQ(channelChart->CurrentDrawing(), ChartView::Drawing::kLine);
  EXPECT_EQ(channelChart->CurrentPenPixels(), 2);
  QTest::mouseClick(Find<QCheckBox>("Check1"), Qt::LeftButton);
  EXPECT_EQ(channelChart->CurrentDrawing(), ChartView::Drawing::kBars);
  EXPECT_EQ(channelChart->CurrentPenPixels(), 1);

  Window().Tabs().setCurrentIndex(4);
  QTest::mouseClick(Find<QCheckBox>("Check3"), Qt::LeftButton);
  EXPECT_EQ(signalChart->CurrentDrawing(), ChartView::Drawing::kLine);
  EXPECT_EQ(signalChart->CurrentPenPixels(), 3);
  EXPECT_FALSE(Find<QCheckBox>("Check3")->isChecked());

  // Record mode: one row per record.
  QTest::mouseClick(Find<QCheckBox>("Check2"), Qt::LeftButton);
  EXPECT_EQ(signalChart->RowCount(), 300);
  const auto before = DrawnRows(*signalChart);
  const QCPRange valuesBefore = signalChart->yAxis->range();
  Find<QScrollBar>("HScroll2")->setValue(30);
  EXPECT_EQ(Model().signalOffset, 30);
  EXPECT_EQ(Find<QLabel>("SignalOffsetText")->text(), "offset +30 dB");
  // The value axis stays, so the drawing moves with the offset.
  EXPECT_EQ(signalChart->yAxis->range(), valuesBefore);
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
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "Info" && widget->isVisible()) ++boxes;
  EXPECT_EQ(boxes, 1);

  AboutBox* about = Window().About();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "Info");
  EXPECT_EQ(about->size(), QSize(569, 317));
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
  int shades = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
      shades |= 1 << (qRed(pixel) / 32);
    }
  }
  EXPECT_GE(__builtin_popcount(static_cast<unsigned>(shades)), 5) << "a drawing, not a blank";
}

// Installed, the program keeps its files away from the program; the File menu and the About box's
// link show that folder in the desktop's file manager.
TEST_F(WindowTest, TheFileMenuAndTheAboutBoxOpenTheProgramFolder) {
  const QUrl folder = QUrl::fromLocalFile(FromCorePath(home.Path()));
  {
    const UrlRecorder recorder;
    Action("MnuOpenProgramFolder")->trigger();
    EXPECT_EQ(recorder.opened, QList<QUrl>{folder});
  }
  Action("MnuInfo")->trigger();
  auto* link = Window().About()->findChild<QLabel*>("ProgramFolderLabel");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->text().contains(FromCorePath(home.Path()).toHtmlEscaped()))
      << link->text().toStdString();
  {
    const UrlRecorder recorder;
    emit link->linkActivated(folder.toString());
    EXPECT_EQ(recorder.opened, QList<QUrl>{folder});
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowTest, AnEventDuringACommandDoesNotStartASecondOne) {
  OpenKiss({Example("pass.kss")});
  dialogs.whileOpen = [this] {
    // The user acts while the dialog of "Open Kiss File" is open.
    EXPECT_TRUE(Window().Busy());
    Action("MenuFileOpen")->trigger();
    QTest::mouseClick(Find<QRadioButton>("Option1(9)"), Qt::LeftButton);
    Find<QScrollBar>("HScroll1")->setValue(50);
    QTest::mouseClick(Find<QCheckBox>("Check1"), Qt::LeftButton);
  };
  OpenKiss({Example("pass.kss")});

  EXPECT_EQ(dialogs.script.asked.size(), 2u) << "the second Open Kiss File did not run";
  EXPECT_EQ(Model().selectedChannel, 22);
  EXPECT_FALSE(Find<QRadioButton>("Option1(9)")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("Option1(22)")->isChecked());
  EXPECT_EQ(Find<QScrollBar>("HScroll1")->value(), 1);
  EXPECT_EQ(Find<QLineEdit>("Text2")->text(), "#1 / 300");
  EXPECT_TRUE(Find<QCheckBox>("Check1")->isChecked());
  EXPECT_FALSE(Window().Busy());
}

TEST_F(WindowTest, TheImagesFilesTabShowsTheReassemblyOfADoubleClickedEntry) {
  OpenKiss({Example("pass.kss")});
  auto* catalogue = Find<QListView>("List2");
  ASSERT_EQ(catalogue->model()->rowCount(), 2);
  emit catalogue->doubleClicked(catalogue->model()->index(0, 0));

  // The picture of the sample pass lacks fragments 5 and 17.
  const DownloadsView& downloads = Model().downloads;
  auto* missing = Find<QListView>("List6");
  ASSERT_EQ(missing->model()->rowCount(), 2);
  EXPECT_EQ(Row(missing, 0), "5");
  EXPECT_EQ(Row(missing, 1), "17");
  const QString map = Find<QPlainTextEdit>("text9")->toPlainText();
  EXPECT_EQ(map, ShownFragmentMap(downloads.fragmentMap));
  EXPECT_EQ(map.count(QChar(0x2588)), 39);
  EXPECT_TRUE(map.endsWith(QLatin1Char('|')));
  EXPECT_EQ(Find<QLabel>("Label3")->text(), FromCore(downloads.segmentCountLabel));
  EXPECT_EQ(Find<QLabel>("Label4")->text(), FromCore(downloads.sizeCheckLabel));
  EXPECT_EQ(Find<QLineEdit>("Text8(0)")->text(), FromCore(downloads.imageIdBox));
}

TEST_F(WindowTest, AFourGigabyteAnnouncementShowsOneEntryForTheCheckNumbersThatCannotArrive) {
  const std::string path = home.File("announce.kss");
  morvik::testing::KissRecording()
      .Frame(morvik::testing::HeaderFragment(0x0A1F, 192, 4294967295u, {}, "big.bin"))
      .Frame(morvik::testing::FragmentFrame(0x0A1F, 999, morvik::testing::Bytes(192, 0xAB)))
      .WriteTo(path);
  OpenKiss({path});
  auto* catalogue = Find<QListView>("List2");
  emit catalogue->doubleClicked(catalogue->model()->index(0, 0));

  auto* missing = Find<QListView>("List6");
  ASSERT_EQ(missing->model()->rowCount(), 1000);
  EXPECT_EQ(Row(missing, 998), "998");
  EXPECT_EQ(Row(missing, 999), "1000-22369621");
  const QString map = Find<QPlainTextEdit>("text9")->toPlainText();
  EXPECT_EQ(map, QString(999, QLatin1Char('.')) + QChar(0x2588) + QStringLiteral("+|"));
  EXPECT_EQ(Find<QLabel>("Label3")->text(), "1 segments ok 22369621 segments missing ");
}

TEST_F(WindowTest, FilesGivenToTheWindowAreLoadedByTheirKindWithoutAskingTheUser) {
  const std::string stranger = home.File("notes.bin");
  std::ofstream(stranger, std::ios::binary) << std::string("\x01\x02\x03 nothing to decode", 20);

  Window().LoadFiles({FromCorePath(Example("pass_continuum.csv")), FromCorePath(stranger),
                      FromCorePath(Example("pass.kss"))});

  EXPECT_TRUE(dialogs.script.asked.empty());
  EXPECT_EQ(State().decoder.Records().RecordCount(), 300);
  EXPECT_FALSE(State().signalSamples.Entries().empty());
  EXPECT_EQ(Find<QLineEdit>("Text2")->text(), "#1 / 300");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("notes.bin"), std::string::npos);
}

}  // namespace
}  // namespace morvik::gui::testing
