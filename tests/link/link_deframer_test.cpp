// The deframers of the live link: the same frames, with the same times, whether the stream comes
// whole or byte by byte.
#include "link/link_deframer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoding/timestamp_frame.h"
#include "link/agw_deframer.h"
#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

// Feeds hand-built KISS and AGWPE streams to the deframers and compares the frames, their times
// and the reported problem with a table. Bytes go into a deframer made by MakeLinkDeframer, which
// hands its frames to a FrameTimes, and that passes them with a time to the collecting sink. The
// table runs twice, once with the stream in one Feed and once with a Feed per byte, so state kept
// between calls must not change the result. Separate tests cover overlong frames, a restart after
// a drop and the AGWPE request. The clock is fixed, so a frame without a stamp has a known time.
constexpr std::int64_t kArrival = 1765659661;  // 2025-12-13 21:01:01 UTC
constexpr const char* kArrivalText = "2025-12-13 21:01:01";

struct TimedFrame {
  std::string time;
  Bytes bytes;
  friend bool operator==(const TimedFrame&, const TimedFrame&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows the time and
// hex bytes.
void PrintTo(const TimedFrame& frame, std::ostream* out) {
  *out << frame.time << " " << HexText(frame.bytes);
}

class CollectedFrames final : public ArrivedFrameSink {
 public:
  // The time is copied into a string of its own, because the frame it is viewed in ends with this
  // call.
  void TakeArrived(ArrivedFrame frame) override {
    frames.push_back({std::string(frame.time.View()), frame.bytes});
  }
  std::vector<TimedFrame> frames;
};

// Member order matters: times is built on collected and the deframer on times, so each exists
// before the next needs it and outlives it on destruction. Every run starts with fresh state.
struct DeframerRun {
  CollectedFrames collected;
  FrameTimes times{collected, [] { return kArrival; }};
  std::unique_ptr<LinkDeframer> deframer;
  explicit DeframerRun(LinkKind kind) : deframer(MakeLinkDeframer(kind, times)) {}
};

// The frames of a stream and what made it not of the link's kind ("" for nothing).
struct Deframed {
  std::vector<TimedFrame> frames;
  std::string problem;
};

Deframed Whole(LinkKind kind, const Bytes& stream) {
  DeframerRun run(kind);
  const auto problem = run.deframer->Feed(stream);
  return {run.collected.frames, problem.value_or("")};
}

Deframed ByteByByte(LinkKind kind, const Bytes& stream) {
  DeframerRun run(kind);
  std::string problems;
  for (const std::uint8_t byte : stream) {
    // Problems are joined rather than the last one kept, so a deframer that reported the same
    // problem again for later bytes would fail the comparison. Feeding goes on after a problem,
    // which also shows that no frame comes out afterwards.
    if (const auto problem = run.deframer->Feed(Bytes{byte})) problems += *problem;
  }
  return {run.collected.frames, problems};
}

Bytes Kiss(std::uint8_t command, const Bytes& payload) {
  return KissRecording().Frame(payload, command).Data();
}

// 2026-03-14 10:21:00.250 UTC in milliseconds, big-endian: a frame keeps the milliseconds of its
// stamp, as it was received.
const Bytes kBinaryStamp{0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x13, 0xDA};
constexpr const char* kBinaryStampText = "2026-03-14 10:21:00.250";

Bytes Agw(char kind, const Bytes& data, std::uint8_t port = 0) {
  Bytes header(kAgwHeaderLength, 0);
  header[0] = port;
  header[4] = static_cast<std::uint8_t>(kind);
  const auto length = static_cast<std::uint32_t>(data.size());
  // The data length is little-endian at offsets 28 to 31: 4097 is 0x1001 and becomes 01 10 00 00.
  for (int i = 0; i < 4; ++i) header[28 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  return Concat({header, data});
}

struct DeframerCase {
  const char* name;
  LinkKind kind;
  Bytes stream;
  std::vector<TimedFrame> frames;
  // Stays empty for streams that are accepted, so only the refused ones name a problem.
  std::string problem = "";
};

class LinkDeframerTest : public ::testing::TestWithParam<DeframerCase> {};

TEST_P(LinkDeframerTest, GivesTheFramesWithTheirTimes) {
  const Deframed deframed = Whole(GetParam().kind, GetParam().stream);
  EXPECT_EQ(deframed.frames, GetParam().frames);
  EXPECT_EQ(deframed.problem, GetParam().problem);
}

TEST_P(LinkDeframerTest, GivesTheSameFramesByteByByte) {
  const Deframed deframed = ByteByByte(GetParam().kind, GetParam().stream);
  EXPECT_EQ(deframed.frames, GetParam().frames);
  EXPECT_EQ(deframed.problem, GetParam().problem);
}

// The leading 0x00 is the KISS command byte, which delivered frames keep. Kiss() adds that byte
// itself, so its callers pass the payload without it, while Agw() takes the frame as it is.
const Bytes kTelemetry = Concat({{0x00}, TelemetryFrame().Raw(6, 7).Ax25()});
const Bytes kBeacon = Concat({{0x00}, BeaconFrame("Mhello\r")});
// A frame whose bytes need escapes.
const Bytes kEscaped{0x00, 0xC0, 0xDB, 0x41, 0xC0};

INSTANTIATE_TEST_SUITE_P(
    Streams, LinkDeframerTest,
    ::testing::Values(
        DeframerCase{"KissFrameGetsItsArrivalTime",
                     LinkKind::kKissTcp,
                     Kiss(0, Bytes(kTelemetry.begin() + 1, kTelemetry.end())),
                     {{kArrivalText, kTelemetry}}},
        DeframerCase{"KissEscapesAreUndone",
                     LinkKind::kKissTcp,
                     Concat({{0xC0, 0x00, 0xDB, 0xDC, 0xDB, 0xDD, 0x41, 0xDB, 0xDC, 0xC0}}),
                     {{kArrivalText, kEscaped}}},
        DeframerCase{"TwoFendsInARowAreNoFrame",
                     LinkKind::kKissTcp,
                     Concat({{0xC0, 0xC0, 0xC0}, Kiss(0, {0x41}), {0xC0, 0xC0}}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{"NoiseOutsideFramesIsSkipped",
                     LinkKind::kKissTcp,
                     Concat({BytesOf("cmd:"), Kiss(0, {0x41}), BytesOf("\r\ncmd:")}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{
            "TextStampGivesTheNextFrameItsTime",
            LinkKind::kKissTcp,
            Concat({Kiss(9, BytesOf("2026-03-14 10:21:05.125")), Kiss(0, {0x41}), Kiss(0, {0x42})}),
            {{"2026-03-14 10:21:05.125", {0x00, 0x41}}, {kArrivalText, {0x00, 0x42}}}},
        DeframerCase{"BinaryStampIsReadAsItsTime",
                     LinkKind::kKissTcp,
                     Concat({Kiss(9, kBinaryStamp), Kiss(0, {0x41})}),
                     {{kBinaryStampText, {0x00, 0x41}}}},
        DeframerCase{"StampWithoutAFrameGivesNothing",
                     LinkKind::kKissTcp,
                     Concat({Kiss(0, {0x41}), Kiss(9, BytesOf("2026-03-14 10:21:05"))}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{
            "LaterStampWins",
            LinkKind::kKissTcp,
            Concat({Kiss(9, BytesOf("first")), Kiss(9, BytesOf("second")), Kiss(0, {0x41})}),
            {{"second", {0x00, 0x41}}}},
        DeframerCase{"TruncatedTailIsNotAFrameYet",
                     LinkKind::kKissTcp,
                     Concat({Kiss(0, {0x41}), {0xC0, 0x00, 0x42, 0x43}}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{"AgwRawFrameIsAKissFrame",
                     LinkKind::kAgw,
                     Agw('K', kBeacon),
                     {{kArrivalText, kBeacon}}},
        DeframerCase{"AgwOtherKindsAreSkippedByTheirLength",
                     LinkKind::kAgw,
                     Concat({Agw('R', BytesOf("version")), Agw('U', kTelemetry),
                             Agw('K', {0x10, 0x41, 0xC0}), Agw('G', {}), Agw('K', {0x00, 0x42})}),
                     {{kArrivalText, {0x10, 0x41, 0xC0}}, {kArrivalText, {0x00, 0x42}}}},
        DeframerCase{"AgwStampsLikeKiss",
                     LinkKind::kAgw,
                     Concat({Agw('K', Concat({{0x09}, kBinaryStamp})), Agw('K', {0x00, 0x41})}),
                     {{kBinaryStampText, {0x00, 0x41}}}},
        DeframerCase{"AgwEmptyRawFrameIsNoFrame",
                     LinkKind::kAgw,
                     Concat({Agw('K', {}), Agw('K', {0x00, 0x41})}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{"AgwTruncatedTailIsNotAFrameYet",
                     LinkKind::kAgw,
                     Concat({Agw('K', {0x00, 0x41}), Bytes(20, 0)}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{"AgwLongestMessageDireWolfSends",
                     LinkKind::kAgw,
                     Concat({Agw('U', Bytes(4096, 0x41)), Agw('K', {0x00, 0x41})}),
                     {{kArrivalText, {0x00, 0x41}}}},
        DeframerCase{
            "AgwLongerMessageIsNotAgwpeAndEndsTheStream",
            LinkKind::kAgw,
            Concat({Agw('K', {0x00, 0x41}), Agw('U', Bytes(4097, 0x41)), Agw('K', {0x00, 0x42})}),
            {{kArrivalText, {0x00, 0x41}}},
            "not an AGWPE stream: a message of 4097 bytes announced"},
        DeframerCase{"KissSpokenToAnAgwLinkIsNotAgwpe",
                     LinkKind::kAgw,
                     Concat({Kiss(0, BytesOf("MORVIK-1 telemetry beacon 0123456789 abcdef"))}),
                     {},
                     "not an AGWPE stream: a message of 858927408 bytes announced"}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame has 701 bytes with its command byte, and the first 512 are kept, so the command byte
// counts towards the limit. The count is of frames cut, not of bytes lost.
TEST(LinkDeframer, FramesLongerThanTheBufferAreCutAndCounted) {
  for (const LinkKind kind : {LinkKind::kKissTcp, LinkKind::kAgw}) {
    const Bytes longFrame = Concat({{0x00}, Bytes(700, 0x41)});
    const Bytes stream = kind == LinkKind::kAgw
                             ? Agw('K', longFrame)
                             : Kiss(0, Bytes(longFrame.begin() + 1, longFrame.end()));
    DeframerRun run(kind);
    run.deframer->Feed(stream);
    ASSERT_EQ(run.collected.frames.size(), 1u);
    EXPECT_EQ(run.collected.frames[0].bytes, Bytes(longFrame.begin(), longFrame.begin() + 512));
    EXPECT_EQ(run.times.CutFrames(), 1);
  }
}

// After a drop, what the old connection left half done is gone: the cut frame and its stamp.
TEST(LinkDeframer, RestartDiscardsTheFrameAndStampCutByADrop) {
  for (const LinkKind kind : {LinkKind::kKissTcp, LinkKind::kAgw}) {
    DeframerRun run(kind);
    const bool agw = kind == LinkKind::kAgw;
    run.deframer->Feed(agw ? Agw('K', Concat({{0x09}, BytesOf("old stamp")}))
                           : Kiss(9, BytesOf("old stamp")));
    const Bytes cut = agw ? Agw('K', {0x00, 0x41, 0x42}) : Kiss(0, {0x41, 0x42});
    // For KISS this removes 0x42 and the closing FEND; for AGWPE it leaves one of the three
    // announced data bytes. Without Restart, the next KISS frame's opening FEND would complete the
    // cut frame, and the AGWPE deframer would take two bytes of the next header as data.
    run.deframer->Feed(Bytes(cut.begin(), cut.end() - 2));
    run.deframer->Restart();
    run.deframer->Feed(agw ? Agw('K', {0x00, 0x43}) : Kiss(0, {0x43}));
    // The arrival time proves that the old stamp is gone, and the single frame that the cut bytes
    // are.
    EXPECT_EQ(run.collected.frames, (std::vector<TimedFrame>{{kArrivalText, {0x00, 0x43}}}));
  }
}

// Small 'k' is the request and capital 'K' marks the raw frames themselves. The zero length field
// says that no data follows the header.
TEST(AgwRawFramesRequest, IsAHeaderOfKindSmallKAndNothingElse) {
  Bytes expected(kAgwHeaderLength, 0);
  expected[4] = 'k';
  const auto request = AgwRawFramesRequest();
  EXPECT_EQ(Bytes(request.begin(), request.end()), expected);
}

}  // namespace
}  // namespace morvik::testing
