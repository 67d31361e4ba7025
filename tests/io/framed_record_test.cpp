// The framing of a journal's records: the bytes as they lie on the disk, and no record where any
// of them is damaged or missing.
#include "io/framed_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvik {
namespace {

constexpr RecordFraming kTestFraming{{'M', 'T', 'S', '1'}, 2};

std::vector<std::uint8_t> Abc() {
  std::vector<std::uint8_t> out;
  const std::size_t start = BeginFramedRecord(out, kTestFraming, 2);
  out.insert(out.end(), {'a', 'b', 'c'});
  FinishFramedRecord(out, start);
  return out;
}

TEST(FramedRecord, IsItsMarkKindLengthPayloadAndTheCrcOfKindLengthAndPayload) {
  // The CRC-32 of 02 03000000 616263, little-endian.
  const std::vector<std::uint8_t> expected = {'M',  'T', 'S', '1', 0x02, 0x03, 0x00, 0x00,
                                              0x00, 'a', 'b', 'c', 0x59, 0x5a, 0x8a, 0xdc};
  EXPECT_EQ(Abc(), expected);
  const auto record = FramedRecordIn(expected, kTestFraming);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->kind, 2);
  EXPECT_EQ(record->size, expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(record->payload.begin(), record->payload.end()),
            (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

TEST(FramedRecord, NoneWhereAByteIsChangedOrMissingOrTheMarkIsAnotherJournals) {
  const std::vector<std::uint8_t> whole = Abc();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    std::vector<std::uint8_t> changed = whole;
    changed[i] ^= 0x01;
    EXPECT_FALSE(FramedRecordIn(changed, kTestFraming)) << "byte " << i;
    EXPECT_FALSE(FramedRecordIn(std::span(whole).first(i), kTestFraming)) << "cut at " << i;
  }
  EXPECT_FALSE(FramedRecordIn(whole, RecordFraming{{'M', 'T', 'S', '2'}, 2}));
  // A kind beyond the journal's highest.
  EXPECT_FALSE(FramedRecordIn(whole, RecordFraming{{'M', 'T', 'S', '1'}, 1}));
}

}  // namespace
}  // namespace morvik
