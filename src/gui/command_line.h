// The command line of morvik-decoder: [--home DIR] [--connect URL] [FILE...], with --help and
// --version.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace morvik::gui {

struct GuiCommandLine {
  std::optional<std::string> home;
  std::optional<std::string> connect;  // the URL of a live link
  QStringList files;
  bool help = false;
  bool version = false;
  QString error;  // not empty: the line cannot be understood
};

// arguments: the program's name and its arguments, Qt's own options already taken out.
GuiCommandLine ParseGuiCommandLine(const QStringList& arguments);

// True when the arguments are understood without Qt's own options and ask only for text
// (--help, --version), which needs no window and so no display.
bool AsksOnlyForText(const QStringList& arguments);

// The text of --help; needs the application object for the program's name.
QString GuiUsage();

}  // namespace morvik::gui
