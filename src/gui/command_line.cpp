#include "gui/command_line.h"

#include "gui/qt_text.h"

namespace morvik::gui {

GuiCommandLine ParseGuiCommandLine(const QStringList& args) {
  GuiCommandLine line;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      line.files << arg;
      continue;
    }
    if (arg == QLatin1String("--")) {
      optionsEnded = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      line.help = true;
    } else if (arg == QLatin1String("--home") || arg == QLatin1String("--screenshots") ||
               arg == QLatin1String("--connect")) {
      if (i + 1 >= args.size()) {
        line.error = arg + (arg == QLatin1String("--connect") ? QStringLiteral(" needs a URL")
                                                              : QStringLiteral(" needs a folder"));
        return line;
      }
      const QString value = args[++i];
      if (arg == QLatin1String("--home"))
        line.home = ToCorePath(value);
      else if (arg == QLatin1String("--connect"))
        line.connect = ToCore(value);
      else
        line.screenshotFolder = value;
    } else {
      line.error = QStringLiteral("unknown option ") + arg;
      return line;
    }
  }
  return line;
}

}  // namespace morvik::gui
