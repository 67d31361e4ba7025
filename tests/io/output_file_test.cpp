// OutputFile: how an existing target is taken.
#include "io/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

// A link planted where the program writes its own files must not lead the write elsewhere.
TEST(OutputFileTest, AFileOfTheProgramReplacesASymlinkAndNeverWritesThroughIt) {
  TempDir folder;
  TempDir elsewhere;
  WriteFile(elsewhere.File("precious.txt"), "kept");
  fs::create_symlink(elsewhere.File("precious.txt"), folder.File("files.txt"));

  EXPECT_EQ(WriteWholeFile(folder.File("files.txt"), "written"), std::nullopt);

  EXPECT_EQ(fs::symlink_status(folder.File("files.txt")).type(), fs::file_type::regular);
  EXPECT_EQ(ReadFile(folder.File("files.txt")), "written");
  EXPECT_EQ(ReadFile(elsewhere.File("precious.txt")), "kept");
}

}  // namespace
}  // namespace morvik::testing
