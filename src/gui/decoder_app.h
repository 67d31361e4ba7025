// The desktop program put together: the seams, the session (started up before the window is
// built) and the main window. Tests build it with fake message boxes and dialogs.
#pragma once

#include <QString>
#include <memory>

#include "app/program_folder.h"
#include "app/session.h"
#include "gui/about_box.h"
#include "gui/gui_seams.h"
#include "gui/main_window.h"

namespace morvik::gui {

class DecoderApp {
 public:
  // messages and userDialogs: what asks the user (Qt's boxes and dialogs, or fakes).
  DecoderApp(ProgramPaths paths, char decimalSeparator, MessageBoxes& messages,
             FileDialogs& userDialogs);
  ~DecoderApp();

  Session& GetSession() { return *session_; }
  MainWindow& Window() { return *window_; }
  AnsweringFileDialogs& Dialogs() { return dialogs_; }

  // Pictures of the window with each of its five tabs shown, as telemetry.png, ascii-beacon.png,
  // images-files.png, telemetry-dump.png and signal-strength.png in folder.
  bool SaveTabScreenshots(const QString& folder);
  // Pictures of the chart of the selected channel: channel-chart-bars.png, channel-chart-line.png,
  // channel-chart-zoomed.png (the line, the wheel turned over the middle of the chart) and
  // channel-chart-time.png (the records spaced by their times) in folder; the chart's boxes
  // are left as they were.
  bool SaveChannelChartScreenshots(const QString& folder);
  // Pictures of the images/files tab with the first catalogue entry chosen for preview
  // (files-preview-image.png) and with the second (files-preview-text.png) in folder.
  bool SavePreviewScreenshots(const QString& folder);
  // A picture of the About box.
  bool SaveAboutScreenshot(const QString& file);
  // A picture of the window with the CPU temp charted and the slider at a record of the sample
  // pass beyond its red bound: with the sample limits.ini, the ValueBoxes, the chart and the alarm
  // list in the colours of the limits.
  bool SaveLimitsScreenshot(const QString& file);
  // A picture of the window during a live pass: connects to url and takes it once the pass has
  // brought kLiveScreenshotFrames frames, or after kLiveScreenshotWait.
  bool SaveLiveScreenshot(const std::string& url, const QString& file);

 private:
  // Brings the window up to date before a message box covers it.
  class RenderingMessages final : public MessageBoxes {
   public:
    explicit RenderingMessages(MessageBoxes& boxes) : boxes_(boxes) {}
    void Show(std::string_view title, std::string_view text, MessageIcon icon) override;
    MainWindow* window = nullptr;

   private:
    MessageBoxes& boxes_;
  };

  RenderingMessages messages_;
  AnsweringFileDialogs dialogs_;
  ThrottledEventPump pump_;
  Seams seams_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;
};

// The system's decimal separator, "." or ",".
char SystemDecimalSeparator();

}  // namespace morvik::gui
