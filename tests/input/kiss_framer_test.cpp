// KissFramer: cutting a byte stream into KISS frames and undoing the escaping.
#include "input/kiss_framer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

// Checks KissFramer through its two calls, Feed for bytes and Finish for the end of the input,
// with a sink that copies what it is handed. A table of short streams runs twice, fed whole and
// then one byte at a time, against the same expected frames. Further tests cover the 512 byte
// limit, chunk sizes, empty feeds and random bytes. The chunk tests take the frames of a single
// Feed as their reference. Finish has to follow the last Feed, because a stream may end inside a
// frame that no FEND closes.
struct TakenFrame {
  Bytes kept;
  std::size_t fullLength = 0;
};

class CollectingSink final : public KissFrameSink {
 public:
  // The bytes are copied because the recorded frames outlive the call, and in FramesOf they
  // outlive the framer too.
  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t fullLength) override {
    frames.push_back({Bytes(kept.begin(), kept.end()), fullLength});
  }
  std::vector<TakenFrame> frames;
};

// Each call uses a new framer, so no open frame or pending escape carries over from another
// stream. Without Finish the stream C0 00 11 C0 00 22 23 would lack its second frame, 00 22 23,
// since no FEND follows it.
std::vector<TakenFrame> FramesOf(const Bytes& stream) {
  KissFramer framer;
  CollectingSink sink;
  framer.Feed(stream, sink);
  framer.Finish(sink);
  return sink.frames;
}

// Leaves the lengths out so that the result compares directly with the case table, which lists
// bytes alone.
std::vector<Bytes> KeptOf(const std::vector<TakenFrame>& frames) {
  std::vector<Bytes> kept;
  for (const auto& frame : frames) kept.push_back(frame.kept);
  return kept;
}

struct FramingCase {
  const char* name;
  Bytes stream;
  std::vector<Bytes> frames;
};

class KissFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(KissFramingTest, GivesTheFramesOfTheStream) {
  const FramingCase& c = GetParam();
  const auto frames = FramesOf(c.stream);
  EXPECT_EQ(KeptOf(frames), c.frames);
  // The frames of the table are a few bytes long, far below the limit, so nothing is cut and both
  // lengths must agree.
  for (const auto& frame : frames) EXPECT_EQ(frame.fullLength, frame.kept.size());
}

// A stream read from a file or a TNC arrives in pieces that may split an escape or a FEND pair.
TEST_P(KissFramingTest, GivesTheSameFramesFedByteByByte) {
  const FramingCase& c = GetParam();
  KissFramer framer;
  CollectingSink sink;
  for (std::size_t i = 0; i < c.stream.size(); ++i) {
    // One byte per call splits each escape: DB arrives in one Feed and DC in the next, so the
    // framer has to remember the FESC between calls to give C0.
    framer.Feed(std::span(c.stream.data() + i, 1), sink);
  }
  framer.Finish(sink);
  EXPECT_EQ(KeptOf(sink.frames), c.frames);
  for (const auto& frame : sink.frames) EXPECT_EQ(frame.fullLength, frame.kept.size());
}

// A FEND closes one frame and may open the next: C0 00 11 C0 00 22 C0 gives 00 11 and 00 22, and
// nothing is reported between two adjacent FENDs. A FESC takes effect with DC or DD after it. In
// 00 DB DB DC the first DB is kept as it is and the second turns DC into C0, which gives 00 DB C0.
INSTANTIATE_TEST_SUITE_P(
    Streams, KissFramingTest,
    ::testing::Values(
        FramingCase{"EachFrameBetweenItsOwnFends",
                    {0xC0, 0x00, 0x11, 0x12, 0xC0, 0xC0, 0x00, 0x21, 0x22, 0xC0},
                    {{0x00, 0x11, 0x12}, {0x00, 0x21, 0x22}}},
        FramingCase{"NeighboursSharingOneFendLoseNothing",
                    {0xC0, 0x00, 0x11, 0xC0, 0x00, 0x22, 0xC0, 0xC0, 0x00, 0x33, 0xC0},
                    {{0x00, 0x11}, {0x00, 0x22}, {0x00, 0x33}}},
        FramingCase{"StreamStartingWithFendFend", {0xC0, 0xC0, 0x00, 0x11, 0xC0}, {{0x00, 0x11}}},
        FramingCase{"FendFendGivesNothing", {0xC0, 0xC0}, {}},
        FramingCase{"OnlyFendsGiveNothing", {0xC0, 0xC0, 0xC0, 0xC0, 0xC0}, {}},
        FramingCase{"EmptyStream", {}, {}},
        FramingCase{"BytesBeforeTheFirstFendAreDropped",
                    {0x00, 0x11, 0xDB, 0xDC, 0x7E, 0xC0, 0x00, 0x44, 0xC0},
                    {{0x00, 0x44}}},
        FramingCase{"StreamWithoutFendGivesNothing", {0x00, 0x11, 0x22, 0x33}, {}},
        FramingCase{"StreamEndingInsideAFrameYieldsIt",
                    {0xC0, 0x00, 0x11, 0xC0, 0x00, 0x22, 0x23},
                    {{0x00, 0x11}, {0x00, 0x22, 0x23}}},
        FramingCase{"EscapedFend", {0xC0, 0x00, 0xDB, 0xDC, 0xC0}, {{0x00, 0xC0}}},
        FramingCase{"EscapedFesc", {0xC0, 0x00, 0xDB, 0xDD, 0xC0}, {{0x00, 0xDB}}},
        FramingCase{"EscapedFescBeforeATfendByte",
                    {0xC0, 0x00, 0xDB, 0xDD, 0xDC, 0xC0},
                    {{0x00, 0xDB, 0xDC}}},
        FramingCase{
            "FescBeforeAnOrdinaryByteStays", {0xC0, 0x00, 0xDB, 0x41, 0xC0}, {{0x00, 0xDB, 0x41}}},
        FramingCase{"FescBeforeAnotherEscapeIsKeptAndTheEscapeStillWorks",
                    {0xC0, 0x00, 0xDB, 0xDB, 0xDC, 0xC0},
                    {{0x00, 0xDB, 0xC0}}},
        FramingCase{"FinalFescBeforeTheClosingFendStays",
                    {0xC0, 0x00, 0x41, 0xDB, 0xC0},
                    {{0x00, 0x41, 0xDB}}},
        FramingCase{
            "FinalFescAtTheEndOfTheInputStays", {0xC0, 0x00, 0x41, 0xDB}, {{0x00, 0x41, 0xDB}}},
        FramingCase{"TfendAndTfescAloneAreOrdinaryBytes",
                    {0xC0, 0x00, 0xDC, 0xDD, 0xC0},
                    {{0x00, 0xDC, 0xDD}}},
        FramingCase{"AFrameOfOneByte", {0xC0, 0x09, 0xC0}, {{0x09}}},
        FramingCase{"FescFendDoesNotCarryTheEscapeIntoTheNextFrame",
                    {0xC0, 0x00, 0xDB, 0xC0, 0xDC, 0xC0},
                    {{0x00, 0xDB}, {0xDC}}}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

// Gives bytes that can go on the wire without escaping. With seed 3, index 27 comes to 3 + 189 =
// 192, which is 0xC0, so 0x55 takes its place; left in, it would end the frame early and break the
// expected length.
Bytes Ordinary(std::size_t count, std::uint8_t seed) {
  Bytes bytes;
  for (std::size_t i = 0; i < count; ++i) {
    auto byte = static_cast<std::uint8_t>(seed + i * 7);
    if (byte == 0xC0 || byte == 0xDB) byte = 0x55;
    bytes.push_back(byte);
  }
  return bytes;
}

TEST(KissFramerTest, OverLongFrameKeepsItsFirst512BytesAndReportsItsFullLength) {
  const Bytes longFrame = Ordinary(700, 3);
  // The short frame after the long one shows that the 188 bytes beyond the limit neither spill
  // into the next frame nor leave the buffer marked full.
  const Bytes next{0x00, 0x01, 0x02};
  const Bytes stream = KissRecording()
                           .RawBytes({0xC0})
                           .RawBytes(longFrame)
                           .RawBytes({0xC0})
                           .RawBytes({0xC0})
                           .RawBytes(next)
                           .RawBytes({0xC0})
                           .Data();

  const auto frames = FramesOf(stream);

  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].kept, Bytes(longFrame.begin(), longFrame.begin() + kFrameBufferSize));
  EXPECT_EQ(frames[0].fullLength, 700u);
  EXPECT_EQ(frames[1].kept, next);
  EXPECT_EQ(frames[1].fullLength, 3u);
}

TEST(KissFramerTest, FullLengthOfAnOverLongFrameCountsUnescapedBytes) {
  // 600 FEND bytes, each written as FESC TFEND: 1200 bytes on the wire, 601 in the frame.
  Bytes frame{0x00};
  // The limit counts bytes after unescaping: the 512 kept bytes are the 0x00 and 511 FENDs, which
  // take 1 + 2 * 511 = 1023 bytes on the wire.
  frame.insert(frame.end(), 600, 0xC0);
  Bytes stream{0xC0};
  const Bytes escaped = KissEscape(frame);
  stream.insert(stream.end(), escaped.begin(), escaped.end());
  stream.push_back(0xC0);

  const auto frames = FramesOf(stream);

  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].fullLength, 601u);
  EXPECT_EQ(frames[0].kept, Bytes(frame.begin(), frame.begin() + kFrameBufferSize));
}

// The boundary itself: a frame that just fills the buffer loses nothing, so its full length equals
// its kept size.
TEST(KissFramerTest, FrameOfExactly512BytesIsKeptWhole) {
  const Bytes frame = Ordinary(kFrameBufferSize, 9);
  const auto frames =
      FramesOf(KissRecording().RawBytes({0xC0}).RawBytes(frame).RawBytes({0xC0}).Data());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].kept, frame);
  EXPECT_EQ(frames[0].fullLength, 512u);
}

TEST(KissFramerTest, EveryByteValueSurvivesEscapingAndUnescaping) {
  Bytes frame{0x00};
  for (int value = 0; value < 256; ++value) frame.push_back(static_cast<std::uint8_t>(value));
  // 1 + 256 + 255 bytes fill the buffer exactly. Going up, 0xDB is followed by 0xDC, so the wire
  // holds DB DD DC, which must come back as DB DC and not as an escaped FEND; going down, the
  // neighbours are reversed.
  for (int value = 255; value >= 1; --value) frame.push_back(static_cast<std::uint8_t>(value));
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kFrameBufferSize));

  Bytes stream{0xC0};
  const Bytes escaped = KissEscape(frame);
  stream.insert(stream.end(), escaped.begin(), escaped.end());
  stream.push_back(0xC0);

  const auto frames = FramesOf(stream);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].kept, frame);
  EXPECT_EQ(frames[0].fullLength, frame.size());
}

// A recording with noise in front, escapes, an empty frame, neighbours sharing a FEND, an
// over-long frame and a frame that the input ends inside.
Bytes MixedStream() {
  // One leading byte and the 256 values make 257 bytes, with FEND and FESC among them, so the
  // recording contains both escapes.
  Bytes everyValue{0x00};
  for (int value = 0; value < 256; ++value) everyValue.push_back(static_cast<std::uint8_t>(value));
  KissRecording recording;
  recording.RawBytes({0x01, 0xDB, 0x02})
      .Timestamp("2026-03-14 10:21:00.250")
      .Frame(everyValue)
      .RawBytes({0xC0, 0xC0})
      .RawBytes({0xC0, 0x00, 0xDB, 0x41, 0xC0, 0x00, 0xDB, 0xDD, 0xDC, 0xC0})
      .Frame(Ordinary(900, 1))
      .RawBytes({0xC0, 0x00, 0x61, 0xDB, 0xDC, 0x62, 0xDB});
  return recording.Data();
}

class KissChunkTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(KissChunkTest, StreamFedInChunksGivesTheSameFramesAsFedAtOnce) {
  const Bytes stream = MixedStream();
  const auto whole = FramesOf(stream);
  // The reference comes from the same framer, so its count is fixed here; otherwise two equally
  // empty results would pass as equal.
  ASSERT_EQ(whole.size(), 6u);

  KissFramer framer;
  CollectingSink sink;
  const std::size_t chunk = GetParam();
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    // The last chunk may be shorter; without the minimum its span would run past the end of the
    // stream.
    const std::size_t size = std::min(chunk, stream.size() - at);
    framer.Feed(std::span(stream.data() + at, size), sink);
  }
  framer.Finish(sink);

  // Has to stop the test on a mismatch, because the loop below indexes both lists up to the size
  // of the reference.
  ASSERT_EQ(sink.frames.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(sink.frames[i].kept, whole[i].kept) << "frame " << i;
    EXPECT_EQ(sink.frames[i].fullLength, whole[i].fullLength) << "frame " << i;
  }
}

// Size 1 splits each escape, the small sizes move the cuts through the stream, and 511 and 513 lie
// on either side of the 512 byte limit.
INSTANTIATE_TEST_SUITE_P(ChunkSizes, KissChunkTest, ::testing::Values(1, 2, 3, 5, 64, 511, 513));

TEST(KissFramerTest, EmptyFeedsBetweenChunksChangeNothing) {
  const Bytes stream = MixedStream();
  KissFramer framer;
  CollectingSink sink;
  for (const std::uint8_t byte : stream) {
    // An empty span is not the end of the input: it must neither close the open frame nor drop a
    // FESC that waits for its second byte.
    framer.Feed(std::span<const std::uint8_t>(), sink);
    framer.Feed(std::span(&byte, 1), sink);
  }
  framer.Finish(sink);
  EXPECT_EQ(KeptOf(sink.frames), KeptOf(FramesOf(stream)));
}

TEST(KissFramerTest, RandomBytesGiveOnlyWellFormedFrames) {
  // The fixed seed makes each run use the same streams, so a failure can be repeated.
  std::mt19937 random(20260314);
  for (int round = 0; round < 200; ++round) {
    Bytes stream(random() % 3000);
    for (auto& byte : stream) {
      // FEND and FESC often, so that frames, escapes and over-long frames all occur.
      const unsigned pick = random() % 16;
      byte = pick == 0 ? 0xC0 : pick == 1 ? 0xDB : static_cast<std::uint8_t>(random());
    }
    // In 20 of the 200 rounds a run of 1500 plain bytes goes into the middle. It holds no FEND, so
    // a frame that is open there grows past 512 bytes.
    if (round % 10 == 0) stream.insert(stream.begin() + stream.size() / 2, 1500, 0x41);

    const auto frames = FramesOf(stream);
    const auto fends = static_cast<std::size_t>(std::count(stream.begin(), stream.end(), 0xC0));
    // A frame starts after a FEND and bytes before the first one are dropped, so there cannot be
    // more frames than FENDs.
    EXPECT_LE(frames.size(), fends);
    // Collects the full lengths for the check after the loop. For C0 00 DB DC C0 the frame has 2
    // bytes and the wire 2 FENDs, and 2 + 2 is within the 5 bytes of the stream.
    std::size_t unescaped = 0;
    for (const auto& frame : frames) {
      EXPECT_FALSE(frame.kept.empty());
      EXPECT_LE(frame.kept.size(), static_cast<std::size_t>(kFrameBufferSize));
      EXPECT_EQ(frame.kept.size(), std::min<std::size_t>(frame.fullLength, kFrameBufferSize));
      unescaped += frame.fullLength;
    }
    // Unescaping never makes a frame longer than its bytes on the wire.
    EXPECT_LE(unescaped + fends, stream.size());
  }
}

}  // namespace
}  // namespace morvik::testing
