/*
 * Turns the program's arguments into a GuiCommandLine and produces the help text. Parsing and help
 * both set up a fresh QCommandLineParser through Describe from the same GuiOptions, so the help
 * lists just the options that are accepted. AsksOnlyForText parses the list by itself and keeps no
 * result, so it can run before the real parse.
 */
#include "gui/command_line.h"

#include <QCommandLineParser>

#include "gui/qt_text.h"

namespace morvik::gui {

namespace {

struct GuiOptions {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("Shows this text.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Shows the program's version.")};
  QCommandLineOption home{QStringLiteral("home"),
                          QStringLiteral("The program folder (conf.ini, limits.ini, files.txt, "
                                         "bad_lines.txt, files/, captures/)."),
                          QStringLiteral("DIR")};
  QCommandLineOption connect{QStringLiteral("connect"),
                             QStringLiteral("Connects to a TNC after loading the files, as "
                                            "\"Connect to TNC...\" does: kiss-tcp://HOST:PORT, "
                                            "agw://HOST:PORT or kiss-serial:DEVICE?baud=N."),
                             QStringLiteral("URL")};
};

// The parser must be given these options before it parses or writes its help; the caller's
// GuiOptions is then used to look up what was set.
void Describe(QCommandLineParser& parser, const GuiOptions& options) {
  parser.setApplicationDescription(
      QStringLiteral("The Morvik-1 telemetry decoder: decodes, shows, charts and exports the "
                     "satellite's recordings and live frames."));
  parser.addOptions({options.help, options.version, options.home, options.connect});
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("KISS captures, SatNOGS CSV exports or Continuum "
                                              "files, told apart by their content and loaded as "
                                              "the File menu would."),
                               QStringLiteral("[FILE...]"));
}

}  // namespace

GuiCommandLine ParseGuiCommandLine(const QStringList& arguments) {
  GuiCommandLine line;
  const GuiOptions options;
  QCommandLineParser parser;
  Describe(parser, options);
  // parse only reports a failure, where process would end the program. The early return leaves the
  // other fields at their defaults, so error has to be looked at first.
  if (!parser.parse(arguments)) {
    line.error = parser.errorText();
    return line;
  }
  line.help = parser.isSet(options.help);
  line.version = parser.isSet(options.version);
  // An option that was not given leaves its field at nullopt, which differs from one given with an
  // empty value.
  if (parser.isSet(options.home)) line.home = ToCorePath(parser.value(options.home));
  if (parser.isSet(options.connect)) line.connect = ToCore(parser.value(options.connect));
  line.files = parser.positionalArguments();
  return line;
}

bool AsksOnlyForText(const QStringList& arguments) {
  const GuiCommandLine line = ParseGuiCommandLine(arguments);
  // A line such as --help with an unknown option does not count, because its error is still to be
  // reported.
  return line.error.isEmpty() && (line.help || line.version);
}

QString GuiUsage() {
  const GuiOptions options;
  QCommandLineParser parser;
  Describe(parser, options);
  return parser.helpText();
}

}  // namespace morvik::gui
