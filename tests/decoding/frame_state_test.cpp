// The frame state: big-endian field readers at FrameBuffer indices and the frame's hex text.
#include "decoding/frame_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace morvik::testing {
namespace {

void Put(FrameBuffer& buffer, int index, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) buffer[index + static_cast<int>(i)] = bytes[i];
}

struct TwoByteCase {
  std::uint8_t first;
  std::uint8_t second;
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

INSTANTIATE_TEST_SUITE_P(
    Values, TwoByteFieldTest,
    ::testing::Values(TwoByteCase{0xFF, 0xFF, 65535, -1}, TwoByteCase{0x80, 0x00, 32768, -32768},
                      TwoByteCase{0x7F, 0xFF, 32767, 32767}, TwoByteCase{0x00, 0x00, 0, 0},
                      TwoByteCase{0x03, 0xE8, 1000, 1000}, TwoByteCase{0xE8, 0x03, 59395, -6141},
                      TwoByteCase{0xFF, 0x38, 65336, -200}));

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
  Put(buffer, 31, {0x80, 0x00, 0x00});
  EXPECT_EQ(GetU24(buffer, 31), 8388608);
}

TEST(FieldReaderTest, ReadsAtTheEdgesOfTheBuffer) {
  FrameBuffer buffer;
  Put(buffer, 1, {0x12, 0x34, 0x56, 0x78});
  Put(buffer, 509, {0x9A, 0xBC, 0xDE, 0xF0});
  EXPECT_EQ(GetU16(buffer, 1), 0x1234);
  EXPECT_EQ(GetU32(buffer, 1), 0x12345678u);
  EXPECT_EQ(GetU16(buffer, 511), 0xDEF0);
  EXPECT_EQ(GetS16(buffer, 511), static_cast<std::int16_t>(0xDEF0));
  EXPECT_EQ(GetU24(buffer, 510), 0xBCDEF0);
  EXPECT_EQ(GetU32(buffer, 509), 0x9ABCDEF0u);
  EXPECT_EQ(GetS32(buffer, 509), static_cast<std::int32_t>(0x9ABCDEF0u));
}

TEST(FieldReaderTest, ReadersLeaveTheBufferAsItWas) {
  FrameBuffer buffer;
  Put(buffer, 40, {0x80, 0x01, 0xFF, 0x7F});
  const FrameBuffer before = buffer;
  GetU16(buffer, 40);
  GetS16(buffer, 40);
  GetU24(buffer, 40);
  GetU32(buffer, 40);
  GetS32(buffer, 40);
  EXPECT_EQ(buffer.Chars(1, kFrameBufferSize), before.Chars(1, kFrameBufferSize));
}

TEST(BuildFrameHexTextTest, ABlankBeforeEveryAx25ByteAndOneAtTheEnd) {
  FrameState frame;
  Put(frame.frameBuffer, 1, {0x00, 0x86, 0xA2, 0x40});
  frame.frameLength = 4;
  BuildFrameHexText(frame);
  EXPECT_EQ(frame.frameHexText, " 86 A2 40 ");
}

TEST(BuildFrameHexTextTest, CoversOnlyIndicesTwoToFrameLength) {
  FrameState frame;
  Put(frame.frameBuffer, 1, {0x09, 0x0A, 0x0B, 0xC0, 0xDB});
  frame.frameLength = 3;  // indices 4 and 5 hold bytes of an earlier, longer frame
  frame.frameHexText = "left from the frame before";
  BuildFrameHexText(frame);
  EXPECT_EQ(frame.frameHexText, " 0A 0B ");

  frame.frameLength = 1;  // the command byte alone: no AX.25 bytes
  BuildFrameHexText(frame);
  EXPECT_EQ(frame.frameHexText, " ");
}

TEST(BuildFrameHexTextTest, FullBufferGivesThreeCharactersPerByteAndOne) {
  FrameState frame;
  for (int i = 1; i <= kFrameBufferSize; ++i) frame.frameBuffer[i] = static_cast<std::uint8_t>(i);
  frame.frameLength = kFrameBufferSize;
  BuildFrameHexText(frame);
  EXPECT_EQ(frame.frameHexText.size(), 3u * (kFrameBufferSize - 1) + 1);
  EXPECT_EQ(frame.frameHexText.substr(0, 10), " 02 03 04 ");
  EXPECT_EQ(frame.frameHexText.substr(frame.frameHexText.size() - 7), " FF 00 ");
}

}  // namespace
}  // namespace morvik::testing
