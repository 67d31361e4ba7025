// What the session keeps for the window alone: the recent files and last folder in conf.ini, the
// name of the recording, and where a reassembled file was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "app/session_state.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

std::string Example(const std::string& name) {
  return std::string(MORVIK_EXAMPLES_DIR) + "/" + name;
}

class WindowMemoryTest : public ::testing::Test {
 protected:
  WindowMemoryTest() { session.StartUp(); }

  TempDir home;
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Session session{{messages, events, dialogs}, ProgramPaths{home.Path()}, '.'};
};

TEST_F(WindowMemoryTest, OnlyTheWindowKeepsOpenedFilesInConfIni) {
  dialogs.Choose({Example("pass.kss")});
  session.LoadKissFiles();
  EXPECT_FALSE(std::filesystem::exists(home.File("conf.ini")));
  EXPECT_TRUE(session.Window().recentFiles.empty());
  EXPECT_EQ(session.Window().recording, "pass.kss");

  session.RememberOpenedFiles();
  dialogs.Choose({Example("pass_continuum.csv")});
  session.ReadContinuumFile();
  dialogs.Choose({Example("pass.kss"), Example("pass_satnogs.csv")});
  session.LoadKissFiles();
  EXPECT_EQ(session.Window().recording, "2 files");
  EXPECT_EQ(session.Window().recentFiles,
            (std::vector<std::string>{Example("pass.kss"), Example("pass_satnogs.csv"),
                                      Example("pass_continuum.csv")}));
  const std::string conf = ReadFile(home.File("conf.ini"));
  EXPECT_NE(conf.find("RECENT3=" + Example("pass_continuum.csv")), std::string::npos) << conf;

  // A file that cannot be opened is not a recent file.
  dialogs.Choose({home.File("gone.kss")});
  session.LoadKissFiles();
  EXPECT_EQ(session.Window().recentFiles.size(), 3u);
  EXPECT_EQ(session.Window().recording, "2 files");
}

TEST_F(WindowMemoryTest, TheTabSaysWhereTheReassembledFileWasWritten) {
  KissRecording recording;
  for (const Bytes& frame : DownloadFrames(0x0B02, "notes.txt", Bytes(300, 'a')))
    recording.Frame(frame);
  recording.WriteTo(home.File("pass.kss"));
  dialogs.Choose({home.File("pass.kss")});
  session.LoadKissFiles();
  session.OpenCatalogueEntry(0);
  const std::string folder = session.State().paths.FilesFolder();
  EXPECT_EQ(session.Window().downloads.reassembledFile, folder + "notes.txt");

  // Where the announced name is taken, the file keeps its ID name.
  std::filesystem::remove(folder + "notes.txt");
  WriteFile(folder + "notes.txt", "an earlier file");
  session.OpenCatalogueEntry(0);
  EXPECT_EQ(session.Window().downloads.reassembledFile, folder + "0B02.bin");
}

}  // namespace
}  // namespace morvik::testing
