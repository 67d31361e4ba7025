#include "gui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "gui/about_box.h"
#include "gui/alarm_pane.h"
#include "gui/alarm_table_model.h"
#include "gui/archive_window.h"
#include "gui/beacon_tab.h"
#include "gui/bottom_row.h"
#include "gui/chart_view.h"
#include "gui/client_layout.h"
#include "gui/connect_dialog.h"
#include "gui/desktop_notifier.h"
#include "gui/dump_tab.h"
#include "gui/files_tab.h"
#include "gui/folder_opener.h"
#include "gui/framed_group.h"
#include "gui/gui_seams.h"
#include "gui/influx_dialog.h"
#include "gui/line_view.h"
#include "gui/orbit_pane.h"
#include "gui/preview_pane.h"
#include "gui/qt_text.h"
#include "gui/signal_tab.h"
#include "gui/station_dialog.h"
#include "gui/telemetry_tab.h"
#include "gui/user_guide.h"
#include "gui/window_capture.h"
#include "gui/window_style.h"
#include "text/program_info.h"

namespace morvik::gui {

namespace {

// The rows of the client area (gui/client_layout.h) are as wide as the classic window's, and the
// preview's column to the right.
constexpr int kWidth = 731 + FilesTab::kPreviewColumnWidth;
// How often the window takes the frames a live link brought: the record view, charts, logs and
// the images/files tab follow at most this often, never per frame; the forwarding line too.
constexpr int kLinkFollowMilliseconds = 100;
constexpr int kBarBoxWidth = 34;  // ChannelBarBox in the chart's lower right corner
// The title bar and borders a window manager adds: a window that leaves this much of the screen
// free is seen whole.
constexpr int kWindowFrameAllowance = 40;
constexpr int kTimeZoneWidth = 28;  // the zone written at the right of TimeSpanLabel
constexpr int kHintPixels = 15;
// The passes over the station the window lists, from now on, asked for again every minute.
constexpr double kPassesAheadHours = 48;
constexpr int kPassesAheadMilliseconds = 60'000;

double SecondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Sets a box from the model with its signals blocked, so that rendering is never taken for a click
// by the user and cannot start a command.
void ShowTicked(QCheckBox* box, bool ticked) {
  if (box->isChecked() == ticked) return;
  const QSignalBlocker blocker(box);
  box->setChecked(ticked);
}

}  // namespace

MainWindow::MainWindow(Session& session, ThrottledEventPump& pump, MessageBoxes& messages,
                       FolderOpener& folders, DesktopNotifier& notifier)
    : session_(session), pump_(pump), messages_(messages), folders_(folders), notifier_(notifier) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(FromCore(kApplicationTitle));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAcceptDrops(true);
  BuildMenus();
  BuildClientArea();
  capture_ = std::make_unique<WidgetCapture>(*client_, bottomRow_->SnapshotButton());
  followTimer_ = new QTimer(this);
  followTimer_->setInterval(kLinkFollowMilliseconds);
  connect(followTimer_, &QTimer::timeout, this, [this] {
    // Frames that arrive during a command wait for the next turn after it.
    if (busy_) return;
    if (session_.Window().link.phase != LinkPhase::kDisconnected)
      Run([this] { session_.TakeLinkFrames(); });  // shows the sender too
    else
      Run([this] {
        session_.ShowForwarding();
        session_.ShowInfluxPush();
      });
  });
  pump_.SetBeforePumping([this] { Render(); });
  auto* passesTimer = new QTimer(this);
  passesTimer->setInterval(kPassesAheadMilliseconds);
  connect(passesTimer, &QTimer::timeout, this, [this] {
    Run([this] { session_.ShowPassesAhead(SecondsSince1970(), kPassesAheadHours); });
  });
  passesTimer->start();
  session_.ShowPassesAhead(SecondsSince1970(), kPassesAheadHours);
  PlaceOnScreen();
  Render();
}

MainWindow::~MainWindow() {
  // The pump is held by reference and its callback captures this window, so the callback must go
  // before the window does. The override cursor belongs to the whole application and would
  // otherwise stay a wait cursor.
  pump_.SetBeforePumping({});
  if (busyCursorShown_) QGuiApplication::restoreOverrideCursor();
}

void MainWindow::BuildMenus() {
  // Every title and item has its Alt mnemonic (Alt+F for File, then K for Open Kiss File ...).
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("MnuFile"));
  auto addItem = [this](QMenu* menu, const char* name, const char* text, const QKeySequence& keys,
                        auto command) {
    QAction* action = menu->addAction(QLatin1String(text));
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, command);
    return action;
  };
  addItem(file, "MenuFileOpen", "Open &Kiss File", QKeySequence(Qt::CTRL | Qt::Key_O),
          [this] { Run([this] { session_.ChooseKissFiles(); }); });
  addItem(file, "MnuOpenSatnogsCsv", "Open &SatNOGS CSV",
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
          [this] { Run([this] { session_.ChooseSatnogsFiles(); }); });
  addItem(file, "MnuOpenContinuumFile", "Open &Continuum file",
          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O),
          [this] { Run([this] { session_.ChooseContinuumFile(); }); });
  addItem(file, "MnuSetOrbitElements", "Set orbit &elements (TLE)...", QKeySequence(),
          [this] { Run([this] { session_.ChooseOrbitElements(); }); });
  recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("MnuRecent"));
  QMenu* archive = file->addMenu(QStringLiteral("Arc&hive"));
  archive->setObjectName(QStringLiteral("MnuArchive"));
  addItem(archive, "MnuImportFiles", "&Import files...", QKeySequence(),
          [this] { Run([this] { session_.ChooseImportFiles(); }); });
  addItem(archive, "MnuArchivePasses", "&Passes...", QKeySequence(Qt::CTRL | Qt::Key_P),
          [this] { ShowArchiveWindow(); });
  file->addSeparator();
  addItem(file, "MnuConnect", "Connect to &TNC...", QKeySequence(Qt::CTRL | Qt::Key_K),
          [this] { ConnectToTnc(); });
  reconnectAction_ = addItem(file, "MnuReconnect", "Reco&nnect now", QKeySequence(),
                             [this] { Run([this] { session_.ReconnectLink(); }); });
  reconnectAction_->setEnabled(false);
  disconnectAction_ = addItem(file, "MnuDisconnect", "&Disconnect", QKeySequence(),
                              [this] { Run([this] { session_.DisconnectLink(); }); });
  disconnectAction_->setEnabled(false);
  addItem(file, "MnuStation", "St&ation...", QKeySequence(), [this] { EditStation(); });
  file->addSeparator();
  addItem(file, "MnuOpenProgramFolder", "Open &Program Folder", QKeySequence(),
          [this] { OpenProgramFolder(); });
  file->addSeparator();
  addItem(file, "MenuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Exit(); });

  QMenu* tlm = menuBar()->addMenu(QStringLiteral("&TLM File"));
  tlm->setObjectName(QStringLiteral("MnuTlmFile"));
  addItem(tlm, "WriteCSVFile", "Write &CSV File", QKeySequence(),
          [this] { Run([this] { session_.WriteCsvExport(); }); });
  addItem(tlm, "WriteTLMFile", "Write &TLM File", QKeySequence(),
          [this] { Run([this] { session_.WriteTlmExport(); }); });
  addItem(tlm, "MnuWriteMagFile", "Write &Mag File", QKeySequence(),
          [this] { Run([this] { session_.WriteMagExport(); }); });
  addItem(tlm, "MnuWriteAlarmsFile", "Write &Alarms File", QKeySequence(),
          [this] { Run([this] { session_.WriteAlarmExport(); }); });
  addItem(tlm, "MnuWriteInfluxFile", "Write &InfluxDB File", QKeySequence(),
          [this] { Run([this] { session_.WriteInfluxExport(); }); });
  addItem(tlm, "MnuWriteDataCsv", "Write &data CSV", QKeySequence(),
          [this] { Run([this] { session_.WriteDataCsvExport(); }); });
  addItem(tlm, "MnuWriteJson", "Write &JSON", QKeySequence(),
          [this] { Run([this] { session_.WriteJsonExport(); }); });
  tlm->addSeparator();
  addItem(tlm, "MnuPushInflux", "&Push to InfluxDB...", QKeySequence(),
          [this] { ChooseInfluxTarget(); });
  // The tick follows the model: a click asks the command, and Render shows what it made of it.
  pushLiveAction_ = addItem(tlm, "MnuPushLive", "Push li&ve frames", QKeySequence(), [this] {
    const bool live = pushLiveAction_->isChecked();
    Run([this, live] { session_.PushLiveFrames(live); });
  });
  pushLiveAction_->setCheckable(true);
  addItem(tlm, "MnuWriteReceptionsFile", "Write R&eceptions File", QKeySequence(),
          [this] { Run([this] { session_.WriteReceptions(); }); });
  tlm->addSeparator();
  addItem(tlm, "MnuCheckLimits", "Check &limits", QKeySequence(),
          [this] { Run([this] { session_.CheckLimits(); }); });
  addItem(tlm, "MnuReloadLimits", "&Reload limits", QKeySequence(),
          [this] { Run([this] { session_.ReloadLimits(); }); });
  tlm->addSeparator();
  addItem(tlm, "MnuForwardLoaded", "&Forward loaded frames to SatNOGS...", QKeySequence(),
          [this] { ForwardLoadedFrames(); });

  // The menu title is itself the command.
  QAction* info = menuBar()->addAction(QStringLiteral("&Info"));
  info->setObjectName(QStringLiteral("MnuInfo"));
  connect(info, &QAction::triggered, this, [this] { ShowAbout(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("MnuHelp"));
  addItem(help, "MnuUserGuide", "User &Guide", QKeySequence(Qt::Key_F1),
          [this] { ShowUserGuide(); });
}

void MainWindow::BuildClientArea() {
  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("ClientArea"));
  client_->setAutoFillBackground(true);

  BuildTabs();
  BuildChartGroup();
  BuildBottomRow();
  LayOut(PlanClientLayout(kWidth, kClientHeight));

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("ClientScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidget(client_);
  scroll_->setWidgetResizable(false);
  setCentralWidget(scroll_);
}

void MainWindow::BuildTabs() {
  tabs_ = new QTabWidget(client_);
  tabs_->setObjectName(QStringLiteral("Tabs"));
  tabs_->setUsesScrollButtons(false);
  telemetryTab_ = new TelemetryTab(session_.Format());
  beaconTab_ = new BeaconTab;
  filesTab_ = new FilesTab;
  dumpTab_ = new DumpTab;
  signalTab_ = new SignalTab;
  tabs_->addTab(telemetryTab_, QStringLiteral("Telemetry"));
  tabs_->addTab(beaconTab_, QStringLiteral("ASCII beacon"));
  tabs_->addTab(filesTab_, QStringLiteral("images/files"));
  tabs_->addTab(dumpTab_, QStringLiteral("telemetry dump"));
  tabs_->addTab(signalTab_, QStringLiteral("signal strength"));
  tabs_->setCurrentIndex(0);
  // The pages are WindowBackground like the rest of the window, not the style's lighter pane.
  for (int i = 0; i < tabs_->count(); ++i) {
    QWidget* page = tabs_->widget(i);
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Window);
  }

  auto connectRows = [this](ChannelGroup* group) {
    channelRows_.Add(*group);
    connect(group, &ChannelGroup::OptionClicked, this,
            [this](int channel) { Run([this, channel] { session_.ChooseChannel(channel); }); });
  };
  for (ChannelGroup* group : telemetryTab_->Groups()) connectRows(group);
  for (ChannelGroup* group : beaconTab_->Groups()) connectRows(group);
  connect(telemetryTab_->Alarms(), &AlarmPane::AlarmOpened, this, &MainWindow::ShowAlarm);

  const WindowModel& window = session_.Window();
  beaconTab_->BeaconLog()->SetSource(window.beaconLog);
  dumpTab_->TelemetryDump()->SetSource(window.dump.rows);
  connect(filesTab_, &FilesTab::CatalogueEntryOpened, this, &MainWindow::OpenCatalogueEntry);
  connect(filesTab_, &FilesTab::CatalogueEntrySelected, this, &MainWindow::SelectCatalogueEntry);
  connect(filesTab_->Preview(), &PreviewPane::SaveAsClicked, this,
          &MainWindow::AskWhereToSavePreview);
  connect(filesTab_->Preview(), &PreviewPane::OpenFolderClicked, this,
          [this](const QString& folder) { OpenFolder(folder, "the folder of reassembled files"); });
  connect(signalTab_, &SignalTab::CompletePassBoxClicked, this, [this](bool ticked) {
    Run([this, ticked] { session_.ShowSignalOfCompletePass(ticked); });
  });
  connect(signalTab_, &SignalTab::SignalBarBoxClicked, this,
          [this](bool ticked) { Run([this, ticked] { session_.ShowSignalAsBars(ticked); }); });
  connect(signalTab_, &SignalTab::SignalOffsetMoved, this,
          [this](int offset) { Run([this, offset] { session_.MoveSignalOffset(offset); }); });
}

void MainWindow::BuildChartGroup() {
  heardBy_ = new QLabel(client_);
  heardBy_->setObjectName(QStringLiteral("HeardByLabel"));
  heardBy_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  timeSpan_ = new QLabel(client_);
  timeSpan_->setObjectName(QStringLiteral("TimeSpanLabel"));
  timeSpan_->setFont(BoldFont());
  timeSpan_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  timeSpanZone_ = new QLabel(client_);
  timeSpanZone_->setObjectName(QStringLiteral("TimeSpanZone"));
  timeSpanZone_->setFont(BoldFont());
  timeSpanZone_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  timeSpanZone_->setToolTip(QStringLiteral("the records' times are UTC"));
  timeSpanZone_->setVisible(false);

  chartGroup_ = new FramedGroup(client_);
  chartGroup_->setObjectName(QStringLiteral("ChannelChartGroup"));
  chartGroup_->SetTitleFont(ChartCaptionFont());
  channelChart_ = new ChartView(chartGroup_);
  channelChart_->setObjectName(QStringLiteral("ChannelChart"));
  channelChart_->ReserveRightMargin(kBarBoxWidth);
  channelBarBox_ = new QCheckBox(QStringLiteral("B"), chartGroup_);
  channelBarBox_->setObjectName(QStringLiteral("ChannelBarBox"));
  channelBarBox_->setChecked(true);
  channelBarBox_->setToolTip(QStringLiteral("bars, or a line when cleared"));
  connect(channelBarBox_, &QCheckBox::clicked, this,
          [this](bool ticked) { Run([this, ticked] { session_.ShowChannelAsBars(ticked); }); });

  // Reading the chart: a click on a record moves the slider there, as the slider would; the time
  // axis is the chart's own and no command of the session.
  channelChart_->SetNumberFormat(session_.Format());
  connect(channelChart_, &ChartView::RowClicked, this,
          [this](qint64 row) { Run([this, row] { session_.MoveRecordSlider(row); }); });
  channelTimeBox_ = new QCheckBox(QStringLiteral("T"), chartGroup_);
  channelTimeBox_->setObjectName(QStringLiteral("ChannelTimeBox"));
  channelTimeBox_->setToolTip(QStringLiteral("space the records by their times"));
  connect(channelTimeBox_, &QCheckBox::toggled, channelChart_, &ChartView::SetTimeAxis);

  // How to begin, over the empty chart; clicks go through it to the chart.
  hint_ = new QLabel(chartGroup_);
  hint_->setObjectName(QStringLiteral("EmptyWindowHint"));
  QFont hintFont = PlainFont();
  hintFont.setPixelSize(kHintPixels);
  hint_->setFont(hintFont);
  QPalette hintPalette = hint_->palette();
  hintPalette.setColor(QPalette::WindowText, kGreyText);
  hint_->setPalette(hintPalette);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hint_->setVisible(false);
}

void MainWindow::LayOutChartGroup() {
  const int chartTop = chartGroup_->ContentTop();
  const QRect chartRect(6, chartTop, chartGroup_->width() - 12,
                        chartGroup_->height() - chartTop - 6);
  channelChart_->setGeometry(chartRect);
  channelBarBox_->setGeometry(chartRect.right() - kBarBoxWidth + 4, chartRect.bottom() - 20,
                              kBarBoxWidth - 4, 18);
  channelTimeBox_->setGeometry(channelBarBox_->geometry().translated(0, -20));
  hint_->setGeometry(chartRect);
}

void MainWindow::LayOut(const ClientLayout& layout) {
  client_->setFixedSize(kClientWidth, layout.height);
  tabs_->setGeometry(layout.tabs);
  timeSpanRect_ = layout.timeSpan;
  heardBy_->setGeometry(layout.heardBy);
  timeSpanZone_->setGeometry(timeSpanRect_.right() + 1 - kTimeZoneWidth, timeSpanRect_.top(),
                             kTimeZoneWidth, timeSpanRect_.height());
  // TimeSpanLabel makes room for the zone only while the zone is shown.
  timeSpan_->setGeometry(
      timeSpanZone_->isHidden() ? timeSpanRect_ : timeSpanRect_.adjusted(0, 0, -kTimeZoneWidth, 0));
  chartGroup_->setGeometry(layout.chartGroup);
  LayOutChartGroup();
  bottomRow_->move(layout.chartGroup.left(), layout.bottomRowTop);
}

void MainWindow::BuildBottomRow() {
  bottomRow_ = new BottomRow(kWidth, client_);
  connect(bottomRow_, &BottomRow::SnapshotClicked, this,
          [this] { Run([this] { session_.TakeSnapshot(*capture_); }); });
  connect(bottomRow_, &BottomRow::RecordSliderMoved, this,
          [this](int position) { Run([this, position] { session_.MoveRecordSlider(position); }); });
  connect(bottomRow_, &BottomRow::GoToRequested, this, [this](const QString& typed) {
    Run([this, &typed] {
      if (session_.GoToRecord(ToCore(typed))) bottomRow_->FocusSlider();
    });
  });
  connect(bottomRow_, &BottomRow::CounterEditingEnded, this, [this] {
    if (!busy_) Render();
  });
}

void MainWindow::PlaceOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    FitToScreen(QRect(0, 0, kClientWidth * 2, kClientHeight * 2));
    return;
  }
  FitToScreen(screen->availableGeometry());
}

void MainWindow::FitToScreen(const QRect& available) {
  const int menuHeight = menuBar()->sizeHint().height();
  const int roomForClient = available.height() - kWindowFrameAllowance - menuHeight;
  const ClientLayout layout = PlanClientLayout(kWidth, roomForClient);
  LayOut(layout);
  // What does not fit even so scrolls: a screen lower than the least layout, or narrower than the
  // window with its preview column.
  QSize size(kClientWidth, layout.height + menuHeight);
  const bool tooHigh = layout.height > roomForClient;
  if (tooHigh) {
    size.setHeight(std::max(200, available.height() - kWindowFrameAllowance));
    size.setWidth(kClientWidth + scroll_->verticalScrollBar()->sizeHint().width());
  }
  if (size.width() + kWindowFrameAllowance > available.width()) {
    size.setWidth(std::max(200, available.width() - kWindowFrameAllowance));
    if (!tooHigh)
      size.setHeight(size.height() + scroll_->horizontalScrollBar()->sizeHint().height());
  }
  setFixedSize(size);
  move(available.center() - QPoint(size.width() / 2, (size.height() + kWindowFrameAllowance) / 2));
}

// Runs one command to its end and then renders. A command may pump window events, so a click or
// timer tick can arrive here in the middle of it; busy_ turns that second call away, and it is
// dropped, not queued. Callers that ask the user something first therefore check busy_ themselves.
// Since the command has finished when Run returns, lambdas may capture the caller's locals by
// reference.
template <typename Command>
void MainWindow::Run(Command&& command) {
  if (busy_) return;  // one command at a time: the widgets go back to the model afterwards
  busy_ = true;
  // Clears busy_ on every way out, also when the command throws. It is destroyed after the Render
  // below, so nothing that rendering sets off can start another command.
  struct Done {
    MainWindow& window;
    ~Done() { window.busy_ = false; }
  } done{*this};
  // Without the restart the clock would still count from an earlier command, and even a short one
  // could pump at once.
  pump_.Restart();
  command();
  Render();
}

void MainWindow::Render() {
  const WindowModel& window = session_.Window();

  channelRows_.Render(window.channels);
  telemetryTab_->RenderRecordTime(window.record);
  telemetryTab_->Alarms()->Render(window.alarms);
  if (renderedRecord_.Moved(window.record.revision)) RenderRecordTimes(window.record);
  ShowTicked(channelBarBox_, window.channelChart.barBox);
  if (renderedChart_.Moved(window.channelChart.revision)) {
    chartGroup_->SetTitle(FromCore(window.channelChart.caption));
    channelChart_->Show(window.channelChart.chart);
  }
  channelChart_->MarkRow(window.record.slider.Position());

  beaconTab_->BeaconLog()->Render();
  beaconTab_->RenderOrbit(window.orbit);
  dumpTab_->Render(window.dump);
  filesTab_->Render(window.downloads);
  signalTab_->Render(window.signal);
  bottomRow_->Render(window.record, window.status, window.link, window.forwarding, window.influx);
  RenderLink(window.link, window.forwarding, window.influx);
  if (pushLiveAction_->isChecked() != window.influx.live) {
    const QSignalBlocker blocker(pushLiveAction_);
    pushLiveAction_->setChecked(window.influx.live);
  }
  if (renderedRecordings_.Moved(window.recordings.revision)) RenderRecordings(window.recordings);
  if (archiveWindow_ != nullptr) archiveWindow_->Render(window.archive);
  if (renderedNotice_.Moved(window.notice.revision) && !window.notice.summary.empty())
    notifier_.Notify(FromCore(window.notice.summary), FromCore(window.notice.body));

  if (window.status.busyPointer != busyCursorShown_) {
    if (window.status.busyPointer)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
    busyCursorShown_ = window.status.busyPointer;
  }
}

void MainWindow::RenderRecordTimes(const RecordView& record) {
  // A long list of stations is cut with "..." and shown whole in the tooltip.
  const QString heardBy = FromCore(record.heardBy);
  heardBy_->setText(heardBy_->fontMetrics().elidedText(heardBy, Qt::ElideRight, heardBy_->width()));
  heardBy_->setToolTip(heardBy);
  timeSpan_->setText(FromCore(record.timeSpanLabel));
  const bool zoneShown = !record.timeSpanZone.empty();
  timeSpanZone_->setText(FromCore(record.timeSpanZone));
  if (timeSpanZone_->isHidden() == zoneShown) {
    timeSpanZone_->setVisible(zoneShown);
    timeSpan_->setGeometry(zoneShown ? timeSpanRect_.adjusted(0, 0, -kTimeZoneWidth, 0)
                                     : timeSpanRect_);
  }
}

void MainWindow::RenderRecordings(const RecordingsView& recordings) {
  hint_->setText(FromCore(recordings.hint));
  hint_->setVisible(!recordings.hint.empty());
  setWindowTitle(recordings.current.empty() ? FromCore(kApplicationTitle)
                                            : FromCore(recordings.current) + QStringLiteral(" - ") +
                                                  FromCore(kApplicationTitle));
  recentMenu_->clear();
  int number = 0;
  for (const std::string& path : recordings.recent) {
    const QString file = FromCorePath(path);
    // "&1 pass.kss": the number is the item's mnemonic; a "&" in a name is shown as it is.
    QString name = QFileInfo(file).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action =
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg((number + 1) % 10).arg(name));
    action->setObjectName(QStringLiteral("MnuRecent(%1)").arg(number++));
    action->setToolTip(file);
    action->setStatusTip(file);
    connect(action, &QAction::triggered, this, [this, file] { OpenFiles({file}); });
  }
  recentMenu_->setEnabled(!recordings.recent.empty());
}

void MainWindow::RenderLink(const LinkView& link, const ForwardingView& forwarding,
                            const InfluxView& influx) {
  const bool running = link.phase != LinkPhase::kDisconnected;
  reconnectAction_->setEnabled(running);
  disconnectAction_->setEnabled(running);
  // Without a link, only the senders change what the window shows, and only while they have
  // frames or points to send; idle senders need no turns.
  const bool follow = running || (forwarding.active && forwarding.queued > 0) ||
                      (influx.active && influx.queued > 0);
  if (follow != followTimer_->isActive()) {
    if (follow)
      followTimer_->start();
    else
      followTimer_->stop();
  }
}

void MainWindow::ConnectToTnc() {
  // Checked before the dialog opens, because Run would silently drop the address after the user
  // had typed it.
  if (busy_) return;
  ConnectDialog dialog(session_.Window().link.offeredUrl, this);
  if (dialog.exec() != QDialog::Accepted) return;
  ConnectLink(dialog.Url());
}

void MainWindow::ConnectLink(const std::string& url) {
  Run([this, &url] { session_.ConnectLink(url); });
}

void MainWindow::EditStation() {
  if (busy_) return;
  StationDialog dialog(session_.Window().station, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const auto typed = dialog.Typed();
  if (const auto* station = std::get_if<Station>(&typed))
    Run([this, station] { session_.SetStation(*station); });
}

void MainWindow::ForwardLoadedFrames() {
  if (busy_) return;
  const ForwardingView& forwarding = session_.Window().forwarding;
  const std::vector<std::string>& loaded = session_.Stores().InputFileList();
  // With no sender or nothing loaded nothing goes out: the command's box says why at once.
  if (forwarding.active && !loaded.empty()) {
    const QString recordings = loaded.size() == 1
                                   ? QStringLiteral("the loaded recording %1")
                                         .arg(QFileInfo(FromCorePath(loaded.front())).fileName())
                                   : QStringLiteral("the %1 loaded recordings").arg(loaded.size());
    QMessageBox question(
        QMessageBox::Question, QStringLiteral("Forward"),
        QStringLiteral("Send the satellite's frames of %1 to %2 as %3?")
            .arg(recordings, FromCore(forwarding.url), FromCore(forwarding.station)),
        QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("ForwardQuestion"));
    question.setInformativeText(
        QStringLiteral("Each frame goes with the time its recording gives it; frames without a "
                       "time are dropped."));
    QPushButton* send = question.addButton(QStringLiteral("&Forward"), QMessageBox::AcceptRole);
    question.setDefaultButton(send);
    question.exec();
    if (question.clickedButton() != send) return;
  }
  Run([this] { session_.ForwardLoadedFrames(); });
}

void MainWindow::ChooseInfluxTarget() {
  if (busy_) return;
  const InfluxView& influx = session_.Window().influx;
  InfluxDialog dialog(influx.offeredUrl, influx.offeredDatabase, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PushToInflux(dialog.Url(), dialog.Database());
}

void MainWindow::PushToInflux(const std::string& url, const std::string& database) {
  Run([this, &url, &database] { session_.PushToInflux(url, database); });
}

void MainWindow::OpenFiles(const QStringList& paths) {
  std::vector<std::string> files;
  // Paths become absolute here, so they no longer depend on the working directory when the session
  // keeps or reopens them.
  for (const QString& path : paths) files.push_back(ToCorePath(QFileInfo(path).absoluteFilePath()));
  if (!files.empty()) Run([this, &files] { session_.OpenFiles(files); });
}

// Translates a table row into the file's id, read from the catalogue as it is when the command
// runs. A row outside it, such as -1, gives nullopt.
std::optional<FileId> MainWindow::CatalogueEntryAt(int row) const {
  const RowSource<CatalogueRow>& catalogue = *session_.Window().downloads.catalogue;
  if (row < 0 || row >= catalogue.Count()) return std::nullopt;
  return catalogue.Row(row).id;
}

void MainWindow::OpenCatalogueEntry(int row) {
  Run([this, row] {
    if (const std::optional<FileId> id = CatalogueEntryAt(row)) session_.OpenCatalogueEntry(*id);
  });
}

void MainWindow::SelectCatalogueEntry(int row) {
  // Unlike opening, which ignores a row without an entry, selecting passes nullopt on, so the
  // session also hears that nothing is selected.
  Run([this, row] { session_.SelectCatalogueEntry(CatalogueEntryAt(row)); });
}

void MainWindow::AskWhereToSavePreview(const QString& suggestedName) {
  if (busy_) return;
  // The first save starts in the model's files folder, later ones in the folder last chosen in
  // this window. Cancelling leaves that choice as it was.
  const QString folder = previewSaveFolder_.isEmpty()
                             ? FromCorePath(session_.Window().downloads.preview.filesFolder)
                             : previewSaveFolder_;
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as"),
                                                    QDir(folder).filePath(suggestedName));
  if (path.isEmpty()) return;  // cancelled
  previewSaveFolder_ = QFileInfo(path).absolutePath();
  SavePreviewedFileAs(path);
}

void MainWindow::SavePreviewedFileAs(const QString& path) {
  Run([this, &path] { session_.SavePreviewedFile(ToCorePath(path)); });
}

void MainWindow::ShowAlarm(int row) {
  Run([this, row] { session_.ShowAlarm(row); });
}

void MainWindow::OpenProgramFolder() {
  OpenFolder(FromCorePath(session_.ProgramFolder()), "the program folder");
}

void MainWindow::OpenFolder(const QString& folder, const std::string& what) {
  folders_.Open(folder, *this, [this, folder, what] {
    messages_.Show(kApplicationTitle,
                   "No file manager could open " + what + ": " + ToCorePath(folder),
                   MessageIcon::kError);
  });
}

void MainWindow::ShowAbout() {
  if (about_ == nullptr) {
    about_ = new AboutBox(FromCorePath(session_.ProgramFolder()), this);
    connect(about_, &AboutBox::ProgramFolderClicked, this, &MainWindow::OpenProgramFolder);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void MainWindow::ShowArchiveWindow() {
  if (busy_) return;
  if (archiveWindow_ == nullptr) {
    archiveWindow_ = new ArchiveWindow(this);
    connect(archiveWindow_, &ArchiveWindow::PassOpened, this, &MainWindow::OpenPass);
    connect(archiveWindow_, &ArchiveWindow::RangeOpened, this, [this](qint64 from, qint64 to) {
      Run([this, from, to] { session_.OpenArchive(UtcSpan{from, to}); });
    });
    connect(archiveWindow_, &ArchiveWindow::EverythingOpened, this,
            [this] { Run([this] { session_.OpenArchive(UtcSpan{}); }); });
    connect(archiveWindow_, &ArchiveWindow::ImportClicked, this,
            [this] { Run([this] { session_.ChooseImportFiles(); }); });
  }
  // The list as the archive holds it now.
  Run([this] { session_.ListPasses(); });
  archiveWindow_->show();
  archiveWindow_->raise();
  archiveWindow_->activateWindow();
}

void MainWindow::OpenPass(qint64 number) {
  Run([this, number] { session_.OpenPass(number); });
}

void MainWindow::ShowUserGuide() {
  if (guide_ == nullptr) guide_ = new UserGuide(this);
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
}

void MainWindow::Exit() {
  // Closing, rather than quitting the application directly, takes the menu item through closeEvent
  // like the title bar's button.
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The program ends with its last window; a command that still runs finishes unseen.
  if (about_ != nullptr) about_->close();
  if (guide_ != nullptr) guide_->close();
  if (archiveWindow_ != nullptr) archiveWindow_->close();
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // One local file among the dragged items is enough to accept; the drop sorts out the rest.
  if (busy_ || !event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  // busy_ is asked again, since a command may have begun after the drag entered the window.
  if (busy_ || paths.isEmpty()) return;
  event->acceptProposedAction();
  // Loaded once the drop has ended, so the program the files came from is not kept waiting.
  QTimer::singleShot(0, this, [this, paths] { OpenFiles(paths); });
}

}  // namespace morvik::gui
