#include "gui/decoder_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QTabWidget>
#include <QThread>
#include <array>

#include "gui/line_view.h"

namespace morvik::gui {

void DecoderApp::RenderingMessages::Show(std::string_view title, std::string_view text,
                                         MessageIcon icon) {
  if (window != nullptr) window->Render();
  boxes_.Show(title, text, icon);
}

DecoderApp::DecoderApp(ProgramPaths paths, char decimalSeparator, MessageBoxes& messages,
                       FileDialogs& userDialogs)
    : messages_(messages), dialogs_(userDialogs), seams_{messages_, pump_, dialogs_} {
  session_ = std::make_unique<Session>(seams_, std::move(paths), decimalSeparator);
  session_->RememberOpenedFiles();
  session_->StartUp();
  window_ = std::make_unique<MainWindow>(*session_, dialogs_, pump_, messages_);
  messages_.window = window_.get();
}

DecoderApp::~DecoderApp() {
  messages_.window = nullptr;
}

bool DecoderApp::SaveTabScreenshots(const QString& folder) {
  static constexpr std::array<const char*, 5> kNames{"telemetry", "ascii-beacon", "images-files",
                                                     "telemetry-dump", "signal-strength"};
  if (!QDir().mkpath(folder)) return false;
  // The dump further down, under its ruler.
  if (auto* dump = window_->findChild<LineView*>(QStringLiteral("Text7")))
    dump->ScrollToLine(dump->LineCount() / 2);
  QTabWidget& tabs = window_->Tabs();
  const int shown = tabs.currentIndex();
  bool saved = true;
  for (int i = 0; i < tabs.count() && i < static_cast<int>(kNames.size()); ++i) {
    tabs.setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(QLatin1String(kNames[static_cast<std::size_t>(i)]));
    saved = window_->grab().save(file + QStringLiteral(".png"), "PNG") && saved;
  }
  tabs.setCurrentIndex(shown);
  return saved;
}

bool DecoderApp::SaveAboutScreenshot(const QString& file) {
  window_->ShowAbout();
  QCoreApplication::processEvents();
  return window_->About()->grab().save(file, "PNG");
}

bool DecoderApp::SaveLiveScreenshot(const std::string& url, const QString& file) {
  constexpr std::int64_t kLiveScreenshotFrames = 200;
  constexpr qint64 kLiveScreenshotWait = 60'000;
  window_->ConnectLink(url);
  QElapsedTimer waited;
  waited.start();
  while (session_->Window().link.framesTaken < kLiveScreenshotFrames &&
         waited.elapsed() < kLiveScreenshotWait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  QCoreApplication::processEvents();
  return window_->grab().save(file, "PNG");
}

char SystemDecimalSeparator() {
  return QLocale::system().decimalPoint() == QLatin1String(",") ? ',' : '.';
}

}  // namespace morvik::gui
