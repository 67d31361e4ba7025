// morvik-decoder: the desktop window of the Morvik-1 telemetry decoder.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "app/program_folder.h"
#include "gui/command_line.h"
#include "gui/decoder_app.h"
#include "gui/gui_seams.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"
#include "text/program_info.h"

int main(int argc, char** argv) {
  using namespace morvik;
  using namespace morvik::gui;
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // the core formats numbers itself
  QApplication::setApplicationName(QStringLiteral("morvik-decoder"));
  ApplyWindowStyle(app);

  const GuiCommandLine line = ParseGuiCommandLine(QApplication::arguments().mid(1));
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "morvik-decoder: %s\n\n%s", qPrintable(line.error), kGuiUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(kGuiUsage, stdout);
    return 0;
  }

  const auto folder = ResolveProgramFolder(ProcessProgramFolderSources(line.home));
  if (!folder) {
    QMessageBox::critical(
        nullptr, FromCore(kApplicationTitle),
        QStringLiteral("No program folder can be used%1.")
            .arg(line.home ? QStringLiteral(" (cannot create %1)").arg(FromCorePath(*line.home))
                           : QString()));
    return 2;
  }

  QtMessageBoxes messages;
  QtFileDialogs dialogs;
  DecoderApp decoder(ProgramPaths{*folder}, SystemDecimalSeparator(), messages, dialogs);
  decoder.Window().show();

  if (line.screenshotFolder && line.connect) {
    QTimer::singleShot(0, &decoder.Window(), [&decoder, &line] {
      const bool saved = decoder.SaveLiveScreenshot(
          *line.connect, QDir(*line.screenshotFolder).filePath(QStringLiteral("live-pass.png")));
      QCoreApplication::exit(saved ? 0 : 1);
    });
  } else if (line.screenshotFolder) {
    QTimer::singleShot(0, &decoder.Window(), [&decoder, &line] {
      decoder.Window().LoadFiles(line.files);
      decoder.Window().OpenCatalogueEntry(0);  // the images/files tab with a file opened
      const bool saved = decoder.SaveTabScreenshots(*line.screenshotFolder) &&
                         decoder.SaveChannelChartScreenshots(*line.screenshotFolder) &&
                         decoder.SavePreviewScreenshots(*line.screenshotFolder) &&
                         decoder.SaveAboutScreenshot(
                             QDir(*line.screenshotFolder).filePath(QStringLiteral("about.png"))) &&
                         decoder.SaveLimitsScreenshot(
                             QDir(*line.screenshotFolder).filePath(QStringLiteral("limits.png")));
      QCoreApplication::exit(saved ? 0 : 1);
    });
  } else if (!line.files.isEmpty() || line.connect) {
    QTimer::singleShot(0, &decoder.Window(), [&decoder, &line] {
      decoder.Window().LoadFiles(line.files);
      if (line.connect) decoder.Window().ConnectLink(*line.connect);
    });
  }
  return app.exec();
}
