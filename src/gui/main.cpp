// morvik-decoder: the desktop window of the Morvik-1 telemetry decoder.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <clocale>
#include <csignal>
#include <cstdio>

#include "app/session.h"
#include "gui/command_line.h"
#include "gui/decoder_app.h"
#include "gui/gui_seams.h"
#include "gui/program_icon.h"
#include "gui/qt_text.h"
#include "gui/window_style.h"
#include "text/program_info.h"

namespace {

// Sets what Qt tells the desktop about the program: its name, version and desktop entry (for the
// window's icon and grouping under Wayland).
void NameTheProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("morvik-decoder"));
  QCoreApplication::setApplicationVersion(morvik::gui::FromCore(morvik::kProgramVersion));
  QGuiApplication::setDesktopFileName(QLatin1String(morvik::gui::kDesktopId));
}

QStringList RawArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// The answer to --help or --version; the usage needs the application object.
int PrintTextAnswer(const morvik::gui::GuiCommandLine& line) {
  if (line.help) {
    std::fputs(qPrintable(morvik::gui::GuiUsage()), stdout);
  } else {
    std::printf("%s\n", morvik::VersionText("morvik-decoder").c_str());
  }
  return 0;
}

// --help and --version without a window, so that they also work where no display is.
int AnswerWithoutWindow(int argc, char** argv) {
  const QCoreApplication app(argc, argv);
  return PrintTextAnswer(morvik::gui::ParseGuiCommandLine(QCoreApplication::arguments()));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvik;
  using namespace morvik::gui;
  if (AsksOnlyForText(RawArguments(argc, argv))) return AnswerWithoutWindow(argc, argv);

  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // the core formats numbers itself
  NameTheProgram();
  QApplication::setWindowIcon(ProgramIcon());
  ApplyWindowStyle(app);

  const GuiCommandLine line = ParseGuiCommandLine(QApplication::arguments());
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "morvik-decoder: %s\n\n%s", qPrintable(line.error),
                 qPrintable(GuiUsage()));
    return 2;
  }
  if (line.help || line.version) return PrintTextAnswer(line);

  const auto folder = ResolveProgramFolder(ProcessProgramFolderSources(line.home));
  if (!folder) {
    QMessageBox::critical(
        nullptr, FromCore(kApplicationTitle),
        QStringLiteral("No program folder can be used%1.")
            .arg(line.home ? QStringLiteral(" (cannot create %1)").arg(FromCorePath(*line.home))
                           : QString()));
    return 2;
  }

  // A FIFO chosen in "Save as..." whose reader goes away fails the write (EPIPE), said in the
  // StatusLine, instead of ending the program with everything loaded.
  std::signal(SIGPIPE, SIG_IGN);

  QtMessageBoxes messages;
  QtFileDialogs dialogs;
  DecoderApp decoder(ProgramPaths{*folder}, SystemDecimalSeparator(), messages, dialogs);
  decoder.Window().show();

  if (!line.files.isEmpty() || line.connect) {
    QTimer::singleShot(0, &decoder.Window(), [&decoder, &line] {
      decoder.Window().OpenFiles(line.files);
      if (line.connect) decoder.Window().ConnectLink(*line.connect);
    });
  }
  return app.exec();
}
