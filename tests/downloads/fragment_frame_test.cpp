// The fields of a stored fragment frame, also of frames that end before or inside them: what the
// reassembly reads as a fragment's file ID, number and payload.
#include "downloads/fragment_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

// Frames are cut at chosen lengths or given chosen number bytes, and the stored-field readers must
// return just what is still there. A file ID needs both of its bytes and is otherwise
// std::nullopt, while the number shrinks digit by digit and the payload becomes empty. Three index
// scales meet here: a byte at AX.25 index n is at n + 1 in the KISS frame and at n + 2 in
// FrameBuffer. The last test goes through FrameState because IsHeaderFragment reads its buffer.
struct StoredFieldsCase {
  const char* label;
  std::size_t length;  // AX.25 bytes kept of the frame; the last is at FrameBuffer length + 1
  std::optional<std::uint16_t> fileId;
  std::string number;
  Bytes payload;
};

// File 0A1F, number field A5 0B (the high digit of byte 23 is not part of the number), payload
// 01 02 03.
Bytes FullFrame() {
  Bytes frame = FragmentFrame(0x0A1F, 0, {0x01, 0x02, 0x03});
  frame[21] = 0xA5;  // FrameBuffer 23
  frame[22] = 0x0B;  // FrameBuffer 24
  return frame;
}

class StoredFieldsTest : public ::testing::TestWithParam<StoredFieldsCase> {};

TEST_P(StoredFieldsTest, ReadsTheFieldsTheFrameHolds) {
  Bytes frame = FullFrame();
  // resize would pad a longer length with zeros, and the readers would then see bytes the frame
  // never had.
  ASSERT_LE(GetParam().length, frame.size());
  frame.resize(GetParam().length);

  const auto id = StoredFileId(frame);
  // Must stop the test on a mismatch, since the expected ID is dereferenced below whenever one was
  // read.
  ASSERT_EQ(id.has_value(), GetParam().fileId.has_value());
  if (id) {
    EXPECT_EQ(id->value, *GetParam().fileId);
  }
  EXPECT_EQ(StoredFragmentNumber(frame), GetParam().number);
  const auto payload = StoredPayload(frame);
  EXPECT_EQ(Bytes(payload.begin(), payload.end()), GetParam().payload);
}

// The lengths stand at the field edges: the ID is bytes 19 and 20, the number 21 and 22, and the
// payload starts at 29. With 22 bytes only A5 is left of the number, which gives "5"; 23 bytes
// give "50B".
INSTANTIATE_TEST_SUITE_P(
    Lengths, StoredFieldsTest,
    ::testing::Values(StoredFieldsCase{"Empty", 0, std::nullopt, "", {}},
                      StoredFieldsCase{"EndsAtTheMarker", 19, std::nullopt, "", {}},
                      StoredFieldsCase{"EndsInsideTheFileId", 20, std::nullopt, "", {}},
                      StoredFieldsCase{"EndsAfterTheFileId", 21, 0x0A1F, "", {}},
                      StoredFieldsCase{"EndsInsideTheNumber", 22, 0x0A1F, "5", {}},
                      StoredFieldsCase{"EndsAfterTheNumber", 23, 0x0A1F, "50B", {}},
                      StoredFieldsCase{"EndsBeforeThePayload", 29, 0x0A1F, "50B", {}},
                      StoredFieldsCase{"OnePayloadByte", 30, 0x0A1F, "50B", {0x01}},
                      StoredFieldsCase{"Whole", 32, 0x0A1F, "50B", {0x01, 0x02, 0x03}}),
    [](const auto& info) { return std::string(info.param.label); });

struct NumberFieldCase {
  std::uint8_t high;  // FrameBuffer 23
  std::uint8_t low;   // FrameBuffer 24
  const char* number;
};

class StoredNumberTest : public ::testing::TestWithParam<NumberFieldCase> {};

TEST_P(StoredNumberTest, IsTheLowDigitOfByte23AndBothDigitsOfByte24) {
  Bytes frame = FragmentFrame(0x0001, 0, Bytes(192, 0));
  frame[21] = GetParam().high;
  frame[22] = GetParam().low;
  EXPECT_EQ(StoredFragmentNumber(frame), GetParam().number);
}

// The high digit of the first byte is dropped, so 7F FF and 0F FF both read "FFF": the number text
// alone can't identify a header.
INSTANTIATE_TEST_SUITE_P(
    Fields, StoredNumberTest,
    ::testing::Values(NumberFieldCase{0x00, 0x00, "000"}, NumberFieldCase{0x00, 0x10, "010"},
                      NumberFieldCase{0x09, 0x99, "999"}, NumberFieldCase{0x00, 0x0A, "00A"},
                      NumberFieldCase{0x7F, 0xFF, "FFF"}, NumberFieldCase{0x0F, 0xFF, "FFF"},
                      NumberFieldCase{0xF3, 0x21, "321"}, NumberFieldCase{0x80, 0xab, "0AB"}));

TEST(StoredFragmentNumberTest, IsTheThreeDigitsEveryFragmentNumberIsSentAs) {
  for (int number = 0; number <= 999; ++number) {
    const Bytes frame = FragmentFrame(0xBEEF, number, {0x42});
    std::string expected = std::to_string(number);
    // Pads to three digits, so 7 becomes "007" and 42 becomes "042"; 999 is the largest number for
    // which the count stays valid.
    expected.insert(0, 3 - expected.size(), '0');
    ASSERT_EQ(StoredFragmentNumber(frame), expected) << number;
    ASSERT_EQ(StoredFileId(frame), FileId{0xBEEF});
  }
}

TEST(HeaderFragmentTest, OnlyNumberField7FFFMarksAHeader) {
  FrameState frame;
  // The leading 0 is the KISS command byte for data on port 0.
  Bytes kiss{0};
  const Bytes header = HeaderFragment(0x0A1F, 192, 768, {}, "pic.jpg");
  kiss.insert(kiss.end(), header.begin(), header.end());
  frame.TakeKissFrame(kiss);
  EXPECT_TRUE(IsHeaderFragment(frame.Buffer()));
  EXPECT_EQ(StoredFragmentNumber(header), kHeaderFragmentNumber);

  // Changes the number field from 7FFF to 7FFE; the frame must be taken again for the buffer to
  // hold it.
  kiss[23] = 0xFE;  // FrameBuffer 24
  frame.TakeKissFrame(kiss);
  EXPECT_FALSE(IsHeaderFragment(frame.Buffer()));
}

}  // namespace
}  // namespace morvik::testing
