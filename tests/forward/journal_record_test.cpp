// The forwarding queue's records as they lie on the disk: a journal left by an earlier version is
// read by this one.
#include "forward/journal_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvik {
namespace {

TEST(JournalRecord, ASentMarkerKeepsItsBytes) {
  std::vector<std::uint8_t> out;
  AppendMarker(out, RecordKind::kSent, 1);
  const std::vector<std::uint8_t> expected = {'M',  'F',  'Q',  '1',  0x03, 0x08, 0x00,
                                              0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x2c, 0x5c, 0x18, 0x78};
  EXPECT_EQ(out, expected);
  const auto record = RecordIn(out);
  ASSERT_TRUE(record);
  EXPECT_EQ(MarkedSequence(*record), 1u);
}

}  // namespace
}  // namespace morvik
