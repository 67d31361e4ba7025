// The command line of morvik-decoder: [--home DIR] [--connect URL] [FILE...]. A hidden option
// --screenshots DIR saves a picture of each tab, of the channel chart's drawings, of the files'
// preview and of the limits after loading the files, or with --connect a picture of the window
// during the live pass, then ends the program.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace morvik::gui {

inline constexpr const char* kGuiUsage =
    "usage: morvik-decoder [--home DIR] [--connect URL] [FILE...]\n"
    "  --home DIR     the program folder (conf.ini, files.txt, bad_lines.txt, files/)\n"
    "  --connect URL  connects to a TNC after loading the files, as \"Connect to TNC...\" does:\n"
    "                 kiss-tcp://HOST:PORT, agw://HOST:PORT or kiss-serial:DEVICE?baud=N\n"
    "  FILE           KISS captures, SatNOGS CSV exports or Continuum files, told apart by\n"
    "                 their content and loaded as the File menu would\n";

struct GuiCommandLine {
  std::optional<std::string> home;
  std::optional<QString> screenshotFolder;
  std::optional<std::string> connect;  // the URL of a live link
  QStringList files;
  bool help = false;
  QString error;  // not empty: the line cannot be understood
};

// args: the arguments after the program's name, Qt's own options already taken out.
GuiCommandLine ParseGuiCommandLine(const QStringList& args);

}  // namespace morvik::gui
