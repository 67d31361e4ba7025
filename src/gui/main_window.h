// The main window: menu bar, five tabs, the chart of the selected channel and the bottom
// row. It holds no logic of its own: Render() brings the widgets up to the session's window model,
// and every event becomes a command of the session. One command runs at a time; events that
// arrive while one runs (the window stays alive during long commands) are ignored, and the next
// Render() puts the widgets back to what the model says.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/session.h"
#include "gui/channel_group.h"
#include "gui/files_tab.h"
#include "gui/rendered_revision.h"

class QCheckBox;
class QScrollArea;
class QTabWidget;
class QLabel;
class QAction;
class QMenu;
class QTimer;

namespace morvik::gui {

class AboutBox;
class BeaconTab;
class DesktopNotifier;
class FolderOpener;
class UserGuide;
struct ClientLayout;
class BottomRow;
class ChartView;
class DumpTab;
class FilesTab;
class FramedGroup;
class SignalTab;
class TelemetryTab;
class ThrottledEventPump;
class WidgetCapture;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The classic 744 pixels and the images/files tab's preview column.
  static constexpr int kClientWidth = 744 + FilesTab::kPreviewColumnWidth;
  static constexpr int kClientHeight = 854;

  // folders: the desktop's file manager; notifier: its notifications.
  MainWindow(Session& session, ThrottledEventPump& pump, MessageBoxes& messages,
             FolderOpener& folders, DesktopNotifier& notifier);
  ~MainWindow() override;

  // Brings the widgets up to the window model: each part of it whose revision moved since it was
  // rendered, and the controls the user works whenever they differ from the model.
  void Render();

  // Files dropped on the window, given on its command line or chosen from "Open Recent": each
  // loaded by its kind.
  void OpenFiles(const QStringList& paths);
  // "Connect to TNC..." with the link chosen.
  void ConnectLink(const std::string& url);
  // "Station...": the dialog, then the station typed.
  void EditStation();
  // "Forward loaded frames to SatNOGS...": once the user agreed to send them, the frames of the
  // loaded recordings are queued.
  void ForwardLoadedFrames();
  // "Push to InfluxDB..." with the server and database chosen.
  void PushToInflux(const std::string& url, const std::string& database);
  // A double click on FileCatalogue entry row.
  void OpenCatalogueEntry(int row);
  // A single click on FileCatalogue entry row: the preview shows its file.
  void SelectCatalogueEntry(int row);
  // The preview's "Save as..." once the dialog gave path.
  void SavePreviewedFileAs(const QString& path);
  // A double click on row of the alarm list: the chart shows the alarm's channel and the slider
  // goes to its first record.
  void ShowAlarm(int row);

  bool Busy() const { return busy_; }
  // The client area below the menu bar: what a snapshot captures.
  QWidget& ClientArea() const { return *client_; }
  QTabWidget& Tabs() const { return *tabs_; }
  // File, "Open Program Folder": the desktop's file manager shows the program folder; a box with
  // its path when no file manager could.
  void OpenProgramFolder();
  // "Info": shows the About box, made the first time, and brings it to the front.
  void ShowAbout();
  // The About box, once "Info" was chosen.
  AboutBox* About() const { return about_; }
  // "Help", "User Guide" (F1): the user guide, made the first time, brought to the front.
  void ShowUserGuide();
  UserGuide* Guide() const { return guide_; }
  // Sizes the window for a screen whose free part is available: the whole client area when it has
  // room for it; otherwise the channel chart and the tabs give up height, and what still does not
  // fit scrolls.
  void FitToScreen(const QRect& available);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildClientArea();
  void BuildTabs();
  void BuildChartGroup();
  void BuildBottomRow();
  // The client area's parts where the layout puts them.
  void LayOut(const ClientLayout& layout);
  void LayOutChartGroup();
  void PlaceOnScreen();
  // The desktop's file manager shows folder (what names it in the box when none could).
  void OpenFolder(const QString& folder, const std::string& what);
  void RenderRecordTimes(const RecordView& record);
  void Exit();
  // The link's menu items, and the timer that takes its frames and follows the sender.
  void RenderLink(const LinkView& link, const ForwardingView& forwarding, const InfluxView& influx);
  void RenderRecordings(const RecordingsView& recordings);
  // The file ID of FileCatalogue entry row; none for a row the catalogue does not hold.
  std::optional<FileId> CatalogueEntryAt(int row) const;
  // "Connect to TNC...": the dialog, then the command with the link chosen.
  void ConnectToTnc();
  // "Push to InfluxDB...": the dialog, then the push to the server and database chosen.
  void ChooseInfluxTarget();
  // The preview's "Save as...": the dialog, offering suggestedName in the folder saved to last.
  void AskWhereToSavePreview(const QString& suggestedName);

  // Runs one command of the session, unless one runs already.
  template <typename Command>
  void Run(Command&& command);

  Session& session_;
  ThrottledEventPump& pump_;
  MessageBoxes& messages_;
  FolderOpener& folders_;
  DesktopNotifier& notifier_;
  bool busy_ = false;

  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  TelemetryTab* telemetryTab_ = nullptr;
  BeaconTab* beaconTab_ = nullptr;
  FilesTab* filesTab_ = nullptr;
  DumpTab* dumpTab_ = nullptr;
  SignalTab* signalTab_ = nullptr;
  QLabel* timeSpan_ = nullptr;           // TimeSpanLabel
  QLabel* timeSpanZone_ = nullptr;       // the zone of its times, at its right
  QRect timeSpanRect_;                   // of the two together
  QLabel* hint_ = nullptr;               // the empty window's hint, over the channel chart
  FramedGroup* chartGroup_ = nullptr;    // ChannelChartGroup
  ChartView* channelChart_ = nullptr;    // ChannelChart
  QCheckBox* channelBarBox_ = nullptr;   // ChannelBarBox
  QCheckBox* channelTimeBox_ = nullptr;  // "T": the channel chart spaced by the records' times
  BottomRow* bottomRow_ = nullptr;
  QAction* reconnectAction_ = nullptr;
  QAction* disconnectAction_ = nullptr;
  QAction* pushLiveAction_ = nullptr;  // "Push live frames", ticked as the model says
  QMenu* recentMenu_ = nullptr;
  // Takes the link's frames while a link runs, and shows what the sender does while it has frames
  // to send.
  QTimer* followTimer_ = nullptr;
  AboutBox* about_ = nullptr;   // a child of the window, made on the first "Info"
  UserGuide* guide_ = nullptr;  // a child of the window, made on the first "User Guide"
  std::unique_ptr<WidgetCapture> capture_;
  ChannelRowsView channelRows_;
  QString previewSaveFolder_;  // where "Save as..." wrote last

  RenderedRevision renderedRecord_;
  RenderedRevision renderedChart_;
  RenderedRevision renderedRecordings_;
  RenderedRevision renderedNotice_;
  bool busyCursorShown_ = false;
};

}  // namespace morvik::gui
