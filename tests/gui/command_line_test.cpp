// The command line of morvik-decoder.
#include <gtest/gtest.h>

#include "gui/command_line.h"

namespace morvik::gui {
namespace {

struct LineCase {
  QStringList args;
  std::optional<std::string> home;
  QStringList files;
  bool error;
};

TEST(GuiCommandLineTest, ReadsTheHomeFolderAndTheFilesOrTellsWhatIsWrong) {
  const LineCase cases[] = {
      {{}, std::nullopt, {}, false},
      {{"pass.kss", "pass.csv"}, std::nullopt, {"pass.kss", "pass.csv"}, false},
      {{"--home", "/data/morvik", "pass.kss"}, "/data/morvik", {"pass.kss"}, false},
      {{"--", "--home"}, std::nullopt, {"--home"}, false},
      {{"--home"}, std::nullopt, {}, true},
      {{"--colour", "red"}, std::nullopt, {}, true},
  };
  for (const LineCase& c : cases) {
    const GuiCommandLine line = ParseGuiCommandLine(c.args);
    EXPECT_EQ(!line.error.isEmpty(), c.error) << c.args.join(' ').toStdString();
    if (c.error) continue;
    EXPECT_EQ(line.home, c.home);
    EXPECT_EQ(line.files, c.files);
  }
  EXPECT_EQ(ParseGuiCommandLine({"--screenshots", "docs/screenshots"}).screenshotFolder,
            QString("docs/screenshots"));
}

}  // namespace
}  // namespace morvik::gui
