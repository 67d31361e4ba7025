// files.txt: the catalogue written out, one entry per CR LF line.
#include "downloads/catalogue_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// Each test writes a catalogue to files.txt in its own temporary folder, then checks the bytes on
// disk or the error returned. WriteCatalogueFile gives std::nullopt on success and otherwise an
// errno number with a description. FolderContents shows what else the folder holds;
// directory_iterator has no specified order, so the tests compare its result with at most one
// name.
std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(WriteCatalogueFileTest, WritesOneCrLfLinePerEntryInListOrder) {
  TempDir folder;
  FileCatalogue catalogue;
  catalogue.Announce(FileId{0x0A1F}, {"pic.jpg", 768});
  catalogue.Announce(FileId{0x00FF}, {"", 12});
  catalogue.Announce(FileId{0x0B00}, {"a b\rc", 4294967295u});
  EXPECT_EQ(WriteCatalogueFile(catalogue, folder.File("files.txt")), std::nullopt);
  EXPECT_EQ(ReadFile(folder.File("files.txt")),
            "00FF |  | 12\r\n0A1F | pic.jpg | 768\r\n0B00 | a b\rc | 4294967295\r\n");
  EXPECT_EQ(FolderContents(folder.Path()), std::vector<std::string>{"files.txt"});
}

TEST(WriteCatalogueFileTest, EmptyCatalogueLeavesAnEmptyFile) {
  TempDir folder;
  // With old content in place, a writer that does nothing for an empty catalogue fails here.
  WriteFile(folder.File("files.txt"), "0A1F | pic.jpg | 768\r\n");
  EXPECT_EQ(WriteCatalogueFile(FileCatalogue(), folder.File("files.txt")), std::nullopt);
  ASSERT_TRUE(std::filesystem::exists(folder.File("files.txt")));
  EXPECT_EQ(ReadFile(folder.File("files.txt")), "");
}

TEST(WriteCatalogueFileTest, ReplacesALongerFileWhole) {
  TempDir folder;
  WriteFile(folder.File("files.txt"), std::string(5000, 'x'));
  FileCatalogue catalogue;
  catalogue.Announce(FileId{0x0001}, {"a", 1});
  EXPECT_EQ(WriteCatalogueFile(catalogue, folder.File("files.txt")), std::nullopt);
  EXPECT_EQ(ReadFile(folder.File("files.txt")), "0001 | a | 1\r\n");
}

TEST(WriteCatalogueFileTest, MissingFolderIsAnError) {
  TempDir folder;
  FileCatalogue catalogue;
  catalogue.Announce(FileId{0x0001}, {"a", 1});
  const auto error = WriteCatalogueFile(catalogue, folder.File("gone") + "/files.txt");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number, ENOENT);
  EXPECT_FALSE(error->description.empty());
  EXPECT_TRUE(FolderContents(folder.Path()).empty());
}

TEST(WriteCatalogueFileTest, FolderThatIsAFileIsAnError) {
  TempDir folder;
  WriteFile(folder.File("program"), "not a folder");
  FileCatalogue catalogue;
  catalogue.Announce(FileId{0x0001}, {"a", 1});
  const auto error = WriteCatalogueFile(catalogue, folder.File("program") + "/files.txt");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number, ENOTDIR);
  EXPECT_EQ(FolderContents(folder.Path()), std::vector<std::string>{"program"});
}

TEST(WriteCatalogueFileTest, FailureAtTheLastStepLeavesNoPartialFile) {
  // The folder can be written, but files.txt is taken by a folder: nothing may stay behind.
  TempDir folder;
  std::filesystem::create_directory(folder.File("files.txt"));
  FileCatalogue catalogue;
  catalogue.Announce(FileId{0x0A1F}, {"pic.jpg", 768});
  const auto error = WriteCatalogueFile(catalogue, folder.File("files.txt"));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->number, 0);
  EXPECT_EQ(FolderContents(folder.Path()), std::vector<std::string>{"files.txt"});
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("files.txt")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("files.txt")));
}

}  // namespace
}  // namespace morvik::testing
