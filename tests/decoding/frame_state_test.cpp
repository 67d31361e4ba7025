// The frame state: big-endian field readers at FrameBuffer indices, the frames it takes and their
// hex text.
#include "decoding/frame_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvik::testing {
namespace {

// Writes bytes[0] at index itself and the rest after it, leaving other indices as they were.
// Nothing checks the range here, so index plus the byte count minus one must stay within the
// buffer: four bytes at 509 end at 512.
void Put(FrameBuffer& buffer, int index, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) buffer[index + static_cast<int>(i)] = bytes[i];
}

// One pair of bytes with both of its readings. They agree up to 32767; from 0x8000 on the signed
// one is 65536 less, as in 65336 - 65536 = -200.
struct TwoByteCase {
  std::uint8_t first;
  std::uint8_t second;
  // Wider than 16 bits, so that 65535 stays positive in the comparison.
  std::int32_t u16;
  std::int16_t s16;
};

class TwoByteFieldTest : public ::testing::TestWithParam<TwoByteCase> {};

TEST_P(TwoByteFieldTest, ReadsBigEndian) {
  const TwoByteCase& c = GetParam();
  FrameBuffer buffer;
  Put(buffer, 88, {c.first, c.second});
  EXPECT_EQ(GetU16(buffer, 88), c.u16);
  EXPECT_EQ(GetS16(buffer, 88), c.s16);
}

// 1000 is 3 * 256 + 232. The same bytes swapped give 232 * 256 + 3 = 59395, so a reader with the
// wrong byte order fails on either case.
INSTANTIATE_TEST_SUITE_P(
    Values, TwoByteFieldTest,
    ::testing::Values(TwoByteCase{0xFF, 0xFF, 65535, -1}, TwoByteCase{0x80, 0x00, 32768, -32768},
                      TwoByteCase{0x7F, 0xFF, 32767, 32767}, TwoByteCase{0x00, 0x00, 0, 0},
                      TwoByteCase{0x03, 0xE8, 1000, 1000}, TwoByteCase{0xE8, 0x03, 59395, -6141},
                      TwoByteCase{0xFF, 0x38, 65336, -200}));

// The list must hold exactly four bytes: Put writes only what it is given, and the readers take
// four indices whatever was written.
struct FourByteCase {
  std::vector<std::uint8_t> bytes;
  std::uint32_t u32;
  std::int32_t s32;
};

class FourByteFieldTest : public ::testing::TestWithParam<FourByteCase> {};

TEST_P(FourByteFieldTest, ReadsBigEndian) {
  const FourByteCase& c = GetParam();
  FrameBuffer buffer;
  Put(buffer, 102, c.bytes);
  EXPECT_EQ(GetU32(buffer, 102), c.u32);
  EXPECT_EQ(GetS32(buffer, 102), c.s32);
}

// With the top bit set the signed value is the unsigned one less 4294967296, so 4294967294 gives
// -2. The last case has four different bytes, so any mix-up of their order changes the result.
INSTANTIATE_TEST_SUITE_P(
    Values, FourByteFieldTest,
    ::testing::Values(FourByteCase{{0xFF, 0xFF, 0xFF, 0xFE}, 4294967294u, -2},
                      FourByteCase{{0x7F, 0xFF, 0xFF, 0xFF}, 2147483647u, 2147483647},
                      // The whole unsigned range is read; nothing fails at the top bit.
                      FourByteCase{{0x80, 0x00, 0x00, 0x00}, 2147483648u, INT32_MIN},
                      FourByteCase{{0xFF, 0xFF, 0xFF, 0xFF}, 4294967295u, -1},
                      FourByteCase{{0x00, 0x00, 0x00, 0x00}, 0u, 0},
                      FourByteCase{{0x01, 0x02, 0x03, 0x04}, 0x01020304u, 0x01020304}));

TEST(GetU24Test, ReadsThreeBytesBigEndian) {
  FrameBuffer buffer;
  Put(buffer, 31, {0xFF, 0xFF, 0xFF});
  EXPECT_EQ(GetU24(buffer, 31), 16777215);
  Put(buffer, 31, {0x01, 0x02, 0x03});
  EXPECT_EQ(GetU24(buffer, 31), 0x010203);
  // A set top bit does not make three bytes negative: 0x80 * 65536 is 8388608.
  Put(buffer, 31, {0x80, 0x00, 0x00});
  EXPECT_EQ(GetU24(buffer, 31), 8388608);
}

TEST(FieldReaderTest, ReadsAtTheEdgesOfTheBuffer) {
  FrameBuffer buffer;
  Put(buffer, 1, {0x12, 0x34, 0x56, 0x78});
  // Each read near the end starts where its last byte falls on index 512: two bytes from 511,
  // three from 510, four from 509. A reader that is off by one would leave the buffer or miss the
  // last byte.
  Put(buffer, 509, {0x9A, 0xBC, 0xDE, 0xF0});
  EXPECT_EQ(GetU16(buffer, 1), 0x1234);
  EXPECT_EQ(GetU32(buffer, 1), 0x12345678u);
  EXPECT_EQ(GetU16(buffer, 511), 0xDEF0);
  // 0xDEF0 is 57072 as an int; the cast gives the expected signed reading, 57072 - 65536 = -8464.
  EXPECT_EQ(GetS16(buffer, 511), static_cast<std::int16_t>(0xDEF0));
  EXPECT_EQ(GetU24(buffer, 510), 0xBCDEF0);
  EXPECT_EQ(GetU32(buffer, 509), 0x9ABCDEF0u);
  EXPECT_EQ(GetS32(buffer, 509), static_cast<std::int32_t>(0x9ABCDEF0u));
}

TEST(FieldReaderTest, ReadersLeaveTheBufferAsItWas) {
  FrameBuffer buffer;
  Put(buffer, 40, {0x80, 0x01, 0xFF, 0x7F});
  // The copy is taken after Put and compared over the whole buffer, so a write at any index would
  // show, not just one at the four bytes read. The readers' results do not matter here and are
  // dropped.
  const FrameBuffer before = buffer;
  GetU16(buffer, 40);
  GetS16(buffer, 40);
  GetU24(buffer, 40);
  GetU32(buffer, 40);
  GetS32(buffer, 40);
  EXPECT_EQ(buffer.Chars(1, kFrameBufferSize), before.Chars(1, kFrameBufferSize));
}

// ---- Taking frames and the hex text -------------------------------------------------------------

TEST(FrameStateTest, StartsWithoutAFrameAndWithoutAHexText) {
  const FrameState frame;
  EXPECT_EQ(frame.Length(), 0);
  // Before any frame the text has no characters at all, unlike the single blank that a frame of
  // one byte gives.
  EXPECT_EQ(frame.HexText(), "");
  EXPECT_TRUE(frame.CurrentTimestamp().Empty());
}

TEST(FrameStateTest, HexTextHasABlankBeforeEveryAx25ByteAndOneAtTheEnd) {
  FrameState frame;
  // The first byte is the KISS command byte. It takes index 1 and counts in the length, but the
  // hex text starts after it.
  frame.TakeKissFrame(std::vector<std::uint8_t>{0x00, 0x86, 0xA2, 0x40});
  EXPECT_EQ(frame.Length(), 4);
  EXPECT_EQ(frame.HexText(), " 86 A2 40 ");
}

TEST(FrameStateTest, HexTextCoversOnlyIndicesTwoToFrameLength) {
  FrameState frame;
  // 0xC0 and 0xDB are the KISS frame end and escape bytes. They are stored and shown like any
  // other byte, so escapes must be resolved before a frame is handed over.
  frame.TakeKissFrame(std::vector<std::uint8_t>{0x09, 0x0A, 0x0B, 0xC0, 0xDB});
  EXPECT_EQ(frame.HexText(), " 0A 0B C0 DB ");

  frame.TakeKissFrame(std::vector<std::uint8_t>{0x00, 0x0C, 0x0D});
  EXPECT_EQ(frame.Length(), 3);
  EXPECT_EQ(frame.HexText(), " 0C 0D ");
  // Indices 4 and 5 keep the bytes of the earlier, longer frame.
  EXPECT_EQ(frame.Buffer()[4], 0xC0);
  // Code that reads the buffer past Length() therefore sees bytes of an earlier frame, not zeros.
  EXPECT_EQ(frame.Buffer()[5], 0xDB);

  // No AX.25 bytes are left to write, so only the closing blank remains.
  frame.TakeKissFrame(std::vector<std::uint8_t>{0x00});  // the command byte alone
  EXPECT_EQ(frame.Length(), 1);
  EXPECT_EQ(frame.HexText(), " ");
}

TEST(FrameStateTest, FullBufferGivesThreeCharactersPerByteAndOne) {
  std::vector<std::uint8_t> bytes(kFrameBufferSize);
  // bytes[i - 1] lands at buffer index i, so every index holds its own low eight bits. The text
  // thus starts with 02 for index 2 and ends with FF 00 for indices 511 and 512.
  for (int i = 1; i <= kFrameBufferSize; ++i) bytes[i - 1] = static_cast<std::uint8_t>(i);
  FrameState frame;
  frame.TakeKissFrame(bytes);
  EXPECT_EQ(frame.Length(), kFrameBufferSize);
  const std::string hex = frame.HexText();
  // Each byte after the command byte takes a blank and two digits, and one blank closes the text:
  // 3 * 511 + 1 = 1534.
  EXPECT_EQ(hex.size(), 3u * (kFrameBufferSize - 1) + 1);
  EXPECT_EQ(hex.substr(0, 10), " 02 03 04 ");
  EXPECT_EQ(hex.substr(hex.size() - 7), " FF 00 ");
}

TEST(FrameStateTest, Ax25FrameStartsAtIndexTwoAndIndexOneKeepsItsByte) {
  FrameState frame;
  frame.TakeKissFrame(std::vector<std::uint8_t>{0x09, 0x31, 0x32, 0x33});
  // Two bytes go to indices 2 and 3, and the length becomes 3 because index 1 is counted although
  // this call does not write it. It still holds 0x09 from the KISS frame, just as index 4 still
  // holds 0x33.
  frame.TakeAx25Frame(std::vector<std::uint8_t>{0x86, 0xA2});
  EXPECT_EQ(frame.Length(), 3);
  EXPECT_EQ(frame.Buffer()[1], 0x09);
  EXPECT_EQ(frame.Buffer()[2], 0x86);
  EXPECT_EQ(frame.Buffer()[3], 0xA2);
  EXPECT_EQ(frame.Buffer()[4], 0x33);
  EXPECT_EQ(frame.HexText(), " 86 A2 ");
}

// A SatNOGS line that is not the satellite's gives a FrameLength but writes no bytes: the hex text
// stays that of the frame taken last, and so do the bytes.
TEST(FrameStateTest, LengthWithoutBytesLeavesTheBufferAndTheHexText) {
  FrameState frame;
  frame.TakeAx25Frame(std::vector<std::uint8_t>{0x86, 0xA2, 0x40});
  frame.SetLength(40);
  EXPECT_EQ(frame.Length(), 40);
  EXPECT_EQ(frame.HexText(), " 86 A2 40 ");
  // A length below the frame's own 4 does not shorten the text either. If the text followed the
  // current length, it would be down to one byte here.
  frame.SetLength(2);
  EXPECT_EQ(frame.HexText(), " 86 A2 40 ");
  EXPECT_EQ(frame.Buffer()[4], 0x40);
}

TEST(FrameStateTest, TakingFramesKeepsTheTimestamp) {
  FrameState frame;
  frame.SetTimestamp("2026-03-14 10:21:00");
  frame.TakeKissFrame(std::vector<std::uint8_t>{0x00, 0x86});
  frame.TakeAx25Frame(std::vector<std::uint8_t>{0x86});
  frame.SetLength(9);
  EXPECT_EQ(frame.CurrentTimestamp().View(), "2026-03-14 10:21:00");
  // Neither frames nor lengths touch the time, so a caller has to set an empty one to drop it.
  frame.SetTimestamp("");
  EXPECT_TRUE(frame.CurrentTimestamp().Empty());
}

}  // namespace
}  // namespace morvik::testing
