// The command line of morvik-decoder: [--home DIR] [FILE...]. A hidden option --screenshots DIR
// saves a picture of each tab after loading the files, then ends the program.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace morvik::gui {

inline constexpr const char* kGuiUsage =
    "usage: morvik-decoder [--home DIR] [FILE...]\n"
    "  --home DIR  the program folder (conf.ini, files.txt, bad_lines.txt, files/)\n"
    "  FILE        KISS captures, SatNOGS CSV exports or Continuum files, told apart by their\n"
    "              content and loaded as the File menu would\n";

struct GuiCommandLine {
  std::optional<std::string> home;
  std::optional<QString> screenshotFolder;
  QStringList files;
  bool help = false;
  QString error;  // not empty: the line cannot be understood
};

// args: the arguments after the program's name, Qt's own options already taken out.
GuiCommandLine ParseGuiCommandLine(const QStringList& args);

}  // namespace morvik::gui
