#include "gui/decoder_app.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QWheelEvent>
#include <array>

#include "gui/chart_view.h"
#include "gui/files_tab.h"
#include "gui/line_view.h"
#include "gui/preview_pane.h"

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

bool DecoderApp::SaveChannelChartScreenshots(const QString& folder) {
  auto* group = window_->findChild<QWidget*>(QStringLiteral("Frame1"));
  auto* chart = window_->findChild<ChartView*>(QStringLiteral("MSChart1"));
  auto* barBox = window_->findChild<QAbstractButton*>(QStringLiteral("Check1"));
  auto* timeBox = window_->findChild<QAbstractButton*>(QStringLiteral("ChannelTimeBox"));
  if (group == nullptr || chart == nullptr || barBox == nullptr || timeBox == nullptr ||
      !QDir().mkpath(folder)) {
    return false;
  }
  const auto save = [&](const char* name) {
    QCoreApplication::processEvents();
    return group->grab().save(QDir(folder).filePath(QLatin1String(name)), "PNG");
  };
  const bool bars = barBox->isChecked();
  if (!bars) barBox->click();
  bool saved = save("channel-chart-bars.png");
  barBox->click();
  saved = save("channel-chart-line.png") && saved;
  const QPointF middle = chart->axisRect()->rect().center();
  QWheelEvent wheel(middle, chart->mapToGlobal(middle), QPoint(), QPoint(0, 4 * 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(chart, &wheel);
  saved = save("channel-chart-zoomed.png") && saved;
  chart->ShowWholeRange();
  timeBox->click();
  saved = save("channel-chart-time.png") && saved;
  timeBox->click();
  if (barBox->isChecked() != bars) barBox->click();
  return saved;
}

bool DecoderApp::SavePreviewScreenshots(const QString& folder) {
  constexpr int kPreviewWait = 10'000;
  constexpr int kFilesTab = 2;
  auto* files = window_->findChild<FilesTab*>(QStringLiteral("FilesTab"));
  if (files == nullptr || !QDir().mkpath(folder)) return false;
  QTabWidget& tabs = window_->Tabs();
  const int shown = tabs.currentIndex();
  tabs.setCurrentIndex(kFilesTab);
  bool saved = true;
  for (const auto& [row, name] :
       {std::pair{0, "files-preview-image.png"}, std::pair{1, "files-preview-text.png"}}) {
    window_->SelectCatalogueEntry(row);
    saved = files->Preview()->Settle(kPreviewWait) && saved;
    QCoreApplication::processEvents();
    saved = window_->grab().save(QDir(folder).filePath(QLatin1String(name)), "PNG") && saved;
  }
  tabs.setCurrentIndex(shown);
  return saved;
}

bool DecoderApp::SaveAboutScreenshot(const QString& file) {
  window_->ShowAbout();
  QCoreApplication::processEvents();
  return window_->About()->grab().save(file, "PNG");
}

bool DecoderApp::SaveLimitsScreenshot(const QString& file) {
  constexpr int kCpuTempChannel = 16;
  constexpr int kRecordBeyondRedBound = 288;
  auto* option =
      window_->findChild<QRadioButton*>(QStringLiteral("Option1(%1)").arg(kCpuTempChannel));
  auto* slider = window_->findChild<QScrollBar*>(QStringLiteral("HScroll1"));
  if (option == nullptr || slider == nullptr) return false;
  window_->Tabs().setCurrentIndex(0);
  if (!option->isChecked()) option->click();
  slider->setValue(kRecordBeyondRedBound);
  QCoreApplication::processEvents();
  return window_->grab().save(file, "PNG");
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
