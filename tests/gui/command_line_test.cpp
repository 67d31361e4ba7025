// The command line of morvik-decoder.
#include <gtest/gtest.h>

#include "gui/command_line.h"

namespace morvik::gui {
namespace {

// Runs tables of argument lists through the parser and through the check for text-only answers,
// and compares the results with the expected ones. The lists leave out the program name; it is put
// in front here, because both functions take the whole command line with the program as its first
// entry.
QStringList WithProgram(const QStringList& args) {
  return QStringList{QStringLiteral("morvik-decoder")} + args;
}

// One command line and what parsing must give; home and files count only where error is false.
struct LineCase {
  QStringList args;
  std::optional<std::string> home;
  QStringList files;
  bool error;
};

TEST(GuiCommandLineTest, ReadsTheHomeFolderAndTheFilesOrTellsWhatIsWrong) {
  // The rows cover both spellings of --home and its place before or after a file. "--" ends the
  // options, so the "--home" behind it is a file, and so is a lone "-".
  const LineCase cases[] = {
      {{}, std::nullopt, {}, false},
      {{"pass.kss", "pass.csv"}, std::nullopt, {"pass.kss", "pass.csv"}, false},
      {{"--home", "/data/morvik", "pass.kss"}, "/data/morvik", {"pass.kss"}, false},
      {{"--home=/data/morvik", "pass.kss"}, "/data/morvik", {"pass.kss"}, false},
      {{"pass.kss", "--home", "/data/morvik"}, "/data/morvik", {"pass.kss"}, false},
      {{"--", "--home"}, std::nullopt, {"--home"}, false},
      {{"-"}, std::nullopt, {"-"}, false},
      {{"--home"}, std::nullopt, {}, true},
      {{"--colour", "red"}, std::nullopt, {}, true},
      {{"-x"}, std::nullopt, {}, true},
      {{"--screenshots", "docs/screenshots"}, std::nullopt, {}, true},
  };
  for (const LineCase& c : cases) {
    const GuiCommandLine line = ParseGuiCommandLine(WithProgram(c.args));
    // A failure shows only as a text in error, so an empty text means the line was understood.
    EXPECT_EQ(!line.error.isEmpty(), c.error) << c.args.join(' ').toStdString();
    if (c.error) continue;
    EXPECT_EQ(line.home, c.home);
    EXPECT_EQ(line.files, c.files);
  }
  EXPECT_EQ(ParseGuiCommandLine(WithProgram({"--connect", "kiss-tcp://127.0.0.1:8001"})).connect,
            "kiss-tcp://127.0.0.1:8001");
}

// --help and --version are answered before the window is made, so they work without a display;
// anything else, Qt's own options included, goes to the window.
TEST(GuiCommandLineTest, OnlyHelpAndVersionAreAnsweredWithoutAWindow) {
  struct TextCase {
    QStringList args;
    bool onlyText;
  };
  // "--version" counts behind "--home /data" too, but not behind "--", where it is a file name,
  // nor beside "--colour", which the parser does not know.
  const TextCase cases[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--version"}, true},
      {{"-v"}, true},
      {{"--home", "/data", "--version"}, true},
      {{}, false},
      {{"pass.kss"}, false},
      {{"--", "--version"}, false},
      {{"-platform", "offscreen", "--version"}, false},
      {{"--version", "--colour"}, false},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(AsksOnlyForText(WithProgram(c.args)), c.onlyText) << c.args.join(' ').toStdString();
  }
}

// The pictures of the window are taken by a tool of their own, never by the shipped program.
TEST(GuiCommandLineTest, TheUsageNamesTheOptionsAndNothingOfThePictures) {
  const QString usage = GuiUsage();
  for (const char* shown : {"--help", "--version", "--home <DIR>", "--connect <URL>", "[FILE...]",
                            "kiss-tcp://HOST:PORT"}) {
    EXPECT_TRUE(usage.contains(QLatin1String(shown))) << shown << "\n" << usage.toStdString();
  }
  EXPECT_FALSE(usage.contains(QLatin1String("screenshots"))) << usage.toStdString();
}

}  // namespace
}  // namespace morvik::gui
