// What the session keeps for the window alone: the recent files and last folder in conf.ini, the
// name of the recording, and where a reassembled file was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/session.h"
#include "app/session_state.h"
#include "support/frame_builder.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

std::string Example(const std::string& name) {
  return ExamplesDir() + "/" + name;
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
  session.LoadKissFiles({Example("pass.kss")});
  EXPECT_FALSE(std::filesystem::exists(home.File("conf.ini")));
  EXPECT_TRUE(session.Window().recordings.recent.empty());
  EXPECT_EQ(session.Window().recordings.current, "pass.kss");

  session.RememberOpenedFiles();
  session.ReadContinuumFile(Example("pass_continuum.csv"));
  session.LoadKissFiles({Example("pass.kss"), Example("pass_satnogs.csv")});
  EXPECT_EQ(session.Window().recordings.current, "2 files");
  EXPECT_EQ(session.Window().recordings.recent,
            (std::vector<std::string>{Example("pass.kss"), Example("pass_satnogs.csv"),
                                      Example("pass_continuum.csv")}));
  const std::string conf = ReadFile(home.File("conf.ini"));
  EXPECT_NE(conf.find("RECENT3=" + Example("pass_continuum.csv")), std::string::npos) << conf;

  // A file that cannot be opened is not a recent file.
  session.LoadKissFiles({home.File("gone.kss")});
  EXPECT_EQ(session.Window().recordings.recent.size(), 3u);
  EXPECT_EQ(session.Window().recordings.current, "2 files");
}

TEST_F(WindowMemoryTest, TheTabSaysWhereTheReassembledFileWasWritten) {
  KissRecording recording;
  for (const Bytes& frame : DownloadFrames(0x0B02, "notes.txt", Bytes(300, 'a')))
    recording.Frame(frame);
  recording.WriteTo(home.File("pass.kss"));
  session.LoadKissFiles({home.File("pass.kss")});
  session.OpenCatalogueEntry(FileId{0x0B02});
  const std::string folder = home.Path() + "/files/";
  EXPECT_EQ(session.Window().downloads.reassembledFile, folder + "notes.txt");

  // Where the announced name is taken, the file keeps its ID name.
  std::filesystem::remove(folder + "notes.txt");
  WriteFile(folder + "notes.txt", "an earlier file");
  session.OpenCatalogueEntry(FileId{0x0B02});
  EXPECT_EQ(session.Window().downloads.reassembledFile, folder + "0B02.bin");
}

}  // namespace
}  // namespace morvik::testing
