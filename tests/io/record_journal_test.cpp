// The journal under the senders' queues: a compaction that cannot be finished leaves the journal
// as it was, and a finished one is the journal from then on.
#include "io/record_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

constexpr RecordFraming kTestFraming{{'M', 'T', 'J', '1'}, 1};

std::vector<std::uint8_t> Records(int count, char fill) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < count; ++i) {
    const std::size_t start = BeginFramedRecord(out, kTestFraming, 1);
    out.insert(out.end(), 200, static_cast<std::uint8_t>(fill));
    FinishFramedRecord(out, start);
  }
  return out;
}

RecordJournal Opened(const std::string& folder) {
  auto opened = RecordJournal::Open(folder, folder + "/queue.journal");
  EXPECT_TRUE(std::holds_alternative<RecordJournal>(opened));
  return std::move(std::get<RecordJournal>(opened));
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int RecordsScanned(RecordJournal& journal, char& fill) {
  int count = 0;
  RecordJournal::ScanFound found;
  EXPECT_FALSE(journal.Scan(
      kTestFraming,
      [&](const FramedRecord& record, std::int64_t) {
        fill = static_cast<char>(record.payload[0]);
        ++count;
        return true;
      },
      found));
  EXPECT_EQ(found.damagedBytes + found.tornTailBytes, 0);
  return count;
}

TEST(RecordJournalTest, ACompactionOnAFullDiskLeavesTheJournalAsItWasAndNoNewFile) {
  TempDir folder;
  const std::vector<std::uint8_t> before = Records(10, 'a');
  {
    RecordJournal journal = Opened(folder.Path());
    ASSERT_FALSE(journal.AppendDurably(before));
    {
      FullDiskAfter full(500);
      RecordJournal::Compaction compaction(journal);
      ASSERT_FALSE(compaction.OpenError());
      EXPECT_FALSE(compaction.Add(Records(5, 'b')));  // buffered: the disk is met at the commit
      const auto failed = compaction.Commit();
      ASSERT_TRUE(failed);
      EXPECT_EQ(failed->number, EFBIG);
    }
    EXPECT_EQ(journal.Size(), static_cast<std::int64_t>(before.size()));
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"queue.journal"});
    // Still the journal that is written to.
    ASSERT_FALSE(journal.Append(Records(1, 'c')));
  }
  RecordJournal again = Opened(folder.Path());
  char last = 0;
  EXPECT_EQ(RecordsScanned(again, last), 11);
  EXPECT_EQ(last, 'c');
}

TEST(RecordJournalTest, ACompactionNotCommittedIsRemovedAndACommittedOneReplacesTheJournal) {
  TempDir folder;
  RecordJournal journal = Opened(folder.Path());
  ASSERT_FALSE(journal.Append(Records(10, 'a')));
  {
    RecordJournal::Compaction abandoned(journal);
    ASSERT_FALSE(abandoned.Add(Records(2, 'x')));
  }
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"queue.journal"});

  RecordJournal::Compaction compaction(journal);
  const std::vector<std::uint8_t> kept = Records(3, 'b');
  ASSERT_FALSE(compaction.Add(kept));
  EXPECT_EQ(compaction.Offset(), static_cast<std::int64_t>(kept.size()));
  ASSERT_FALSE(compaction.Commit());
  EXPECT_EQ(journal.Size(), static_cast<std::int64_t>(kept.size()));
  ASSERT_FALSE(journal.Append(Records(1, 'c')));
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"queue.journal"});
  char last = 0;
  EXPECT_EQ(RecordsScanned(journal, last), 4);
  EXPECT_EQ(last, 'c');
}

}  // namespace
}  // namespace morvik::testing
