// The catalogue of announced files: one entry per file ID, in order of the IDs.
#include "downloads/file_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvik::testing {
namespace {

using Entries = std::vector<std::string>;

TEST(FileCatalogueTest, KeepsEntriesSortedAndTheFirstOfEachId) {
  FileCatalogue catalogue;
  catalogue.Announce("0B00", "b.txt", "10");
  catalogue.Announce("0A1F", "pic.jpg", "768");
  catalogue.Announce("0B00", "again.txt", "99");
  catalogue.Announce("0009", "", "0");
  EXPECT_EQ(catalogue.Entries(),
            (Entries{"0009 |  | 0", "0A1F | pic.jpg | 768", "0B00 | b.txt | 10"}));
}

TEST(FileCatalogueTest, KnowsItsFileIdsExactly) {
  FileCatalogue catalogue;
  EXPECT_FALSE(catalogue.HasFileId("0A1F"));
  catalogue.Announce("0A1F", "pic.jpg", "768");
  EXPECT_TRUE(catalogue.HasFileId("0A1F"));
  EXPECT_FALSE(catalogue.HasFileId("0A1E"));
  EXPECT_FALSE(catalogue.HasFileId("0A20"));
  EXPECT_FALSE(catalogue.HasFileId("0A1"));
}

TEST(FileCatalogueTest, ClearEmptiesItForTheNextLoad) {
  FileCatalogue catalogue;
  catalogue.Announce("0A1F", "pic.jpg", "768");
  catalogue.Clear();
  EXPECT_TRUE(catalogue.Empty());
  EXPECT_FALSE(catalogue.HasFileId("0A1F"));
  catalogue.Announce("0A1F", "new.jpg", "1");
  EXPECT_EQ(catalogue.Entries(), Entries{"0A1F | new.jpg | 1"});
}

}  // namespace
}  // namespace morvik::testing
