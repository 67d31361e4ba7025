// FrameDecoder::Take: timestamp frames, beacons, fragments and telemetry frames as a reader hands
// them over, and what each became.
#include "decoding/frame_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decoding/channel_values.h"
#include "decoding/received_frame.h"
#include "decoding/record_store.h"
#include "downloads/fragment_intake.h"
#include "support/frame_builder.h"
#include "support/store_texts.h"

namespace morvik::testing {
namespace {

// Exactly 19 characters, the length a timestamp frame is cut to, so this time comes through whole.
constexpr std::string_view kTime = "2019-03-01 10:20:30";
// Shorter than the real pi, and the tests must use the same value as the decoder. It is why 45
// degrees come out as 44.999999983.
constexpr double kHeadingPi = 3.14159265242;

// Magnetometer raw values give nT as raw * 0.5 / 10: 20 raw per nT.
constexpr std::int64_t kRawPerNanoTesla = 20;

// Puts the command byte in front of the payload. An empty payload is allowed and gives a frame of
// the command alone.
Bytes KissBytes(std::uint8_t command, const Bytes& payload) {
  Bytes bytes(payload.size() + 1);
  bytes[0] = command;
  std::copy(payload.begin(), payload.end(), bytes.begin() + 1);
  return bytes;
}

// The tests share one decoder for their whole length, so what earlier frames left behind, such as
// the time, the heading and the bytes in the buffer, carries over to later ones as it does within
// a load.
class FrameDecoderTest : public ::testing::Test {
 protected:
  FrameKind TakeKiss(const Bytes& bytes) {
    return decoder.Take(ReceivedFrame{FrameOrigin::kKiss, bytes, {}, false});
  }
  // Takes the frame without a command byte and with its own time. With rejected set, the decoder
  // gets the line but must not decode its bytes.
  FrameKind TakeSatnogs(const Bytes& ax25, std::string_view timestamp, bool rejected = false) {
    return decoder.Take(ReceivedFrame{FrameOrigin::kSatnogs, ax25, timestamp, rejected});
  }

  // Hands a frame over as a KISS capture holds it: a timestamp frame (command 9) with the time,
  // then the frame with command byte 0.
  FrameKind Decode(const Bytes& ax25, std::string_view timestamp = kTime) {
    EXPECT_EQ(TakeKiss(KissBytes(kTimestampCommand, BytesOf(timestamp))), FrameKind::kTimestamp);
    return TakeKiss(KissBytes(0, ax25));
  }

  const RecordStore& Records() const { return decoder.Records(); }
  // Records are numbered from 1, so the count is also the number of the newest one. There must be
  // at least one record.
  TelemetryRecord Last() const { return Records().Record(Records().RecordCount()); }

  // Sets only X and Y; the Z field stays at the zero of the frame builder, so the field strength
  // comes from these two alone.
  void DecodeMagnetometer(std::int64_t xRaw, std::int64_t yRaw) {
    Decode(TelemetryFrame().Raw(22, xRaw).Raw(23, yRaw).Ax25());
  }

  FrameDecoder decoder;
};

// --- what a frame became ---

TEST_F(FrameDecoderTest, EachKindOfFrameSaysWhatItBecame) {
  EXPECT_EQ(TakeKiss(KissBytes(kTimestampCommand, BytesOf(kTime))), FrameKind::kTimestamp);
  EXPECT_EQ(TakeKiss(KissBytes(0, BeaconFrame("Mhi\r"))), FrameKind::kBeaconLine);
  EXPECT_EQ(TakeKiss(KissBytes(0, TelemetryFrame().Ax25())), FrameKind::kRecord);
  EXPECT_EQ(TakeKiss(KissBytes(0, FragmentFrame(0x0A1F, 3, Bytes(4, 0x55)))), FrameKind::kFragment);
  Bytes unknown = TelemetryFrame().Ax25();
  // One bit off the telemetry marker FF FF F0, while the rest of the frame stays a full telemetry
  // frame.
  unknown[18] = 0xF1;  // FrameBuffer 20
  EXPECT_EQ(TakeKiss(KissBytes(0, unknown)), FrameKind::kNothing);
  EXPECT_EQ(Records().RecordCount(), 1);
  EXPECT_EQ(decoder.BeaconLog(), std::string(kTime) + ": Mhi\r\n");
}

TEST_F(FrameDecoderTest, TimestampFrameGivesTheTimeOfTheFramesAfterIt) {
  // Only the first 19 characters are kept, so the fraction of a second is cut off.
  TakeKiss(KissBytes(kTimestampCommand, BytesOf("2026-03-14 10:21:00.123456")));
  EXPECT_EQ(decoder.Frame().CurrentTimestamp().View(), "2026-03-14 10:21:00");
  TakeKiss(KissBytes(0, TelemetryFrame().Raw(6, 1).Ax25()));
  TakeKiss(KissBytes(0, TelemetryFrame().Raw(6, 2).Ax25()));
  // A shorter time replaces the longer one completely: the record below must read 10:22, with no
  // rest of the old text after it.
  TakeKiss(KissBytes(kTimestampCommand, BytesOf("10:22")));
  TakeKiss(KissBytes(0, TelemetryFrame().Raw(6, 3).Ax25()));
  // A timestamp frame without a payload clears the time instead of leaving the last one in force,
  // so the fourth record has an empty time.
  TakeKiss(KissBytes(kTimestampCommand, {}));
  TakeKiss(KissBytes(0, TelemetryFrame().Raw(6, 4).Ax25()));
  ASSERT_EQ(Records().RecordCount(), 4);
  EXPECT_EQ(Records().Timestamp(1), "2026-03-14 10:21:00");
  EXPECT_EQ(Records().Timestamp(2), "2026-03-14 10:21:00");
  EXPECT_EQ(Records().Timestamp(3), "10:22");
  EXPECT_EQ(Records().Timestamp(4), "");
}

// Command 9 decides: even the bytes of one of the satellite's telemetry frames are only a time.
TEST_F(FrameDecoderTest, TimestampFrameIsNeverDecoded) {
  const Bytes ax25 = TelemetryFrame().Ax25();
  EXPECT_EQ(TakeKiss(KissBytes(kTimestampCommand, ax25)), FrameKind::kTimestamp);
  EXPECT_EQ(Records().RecordCount(), 0);
  EXPECT_TRUE(decoder.Dump().Empty());
  // The time is simply the first 19 bytes of the payload, whatever they are, so here it consists
  // of the bytes of the AX.25 header and what follows it.
  EXPECT_EQ(decoder.Frame().CurrentTimestamp().View(),
            std::string_view(reinterpret_cast<const char*>(ax25.data()), kTimestampLength));
}

// A header to put in front of a telemetry frame, and whether a KISS frame with it counts as the
// satellite's.
struct SourceCase {
  const char* name;
  Bytes header;
  bool counts;
};

class DecoderSourceTest : public FrameDecoderTest,
                          public ::testing::WithParamInterface<SourceCase> {};

TEST_P(DecoderSourceTest, OnlyTheSatellitesKissFramesAreDecoded) {
  Bytes ax25 = TelemetryFrame().Raw(6, 5).Ax25();
  // Overwrites only the header bytes, so marker and fields stay valid and the callsigns alone
  // decide what becomes of the frame.
  std::copy(GetParam().header.begin(), GetParam().header.end(), ax25.begin());
  const FrameKind kind = TakeKiss(KissBytes(0, ax25));
  EXPECT_EQ(kind, GetParam().counts ? FrameKind::kRecord : FrameKind::kNothing);
  EXPECT_EQ(Records().RecordCount(), GetParam().counts ? 1 : 0);
  EXPECT_EQ(decoder.Dump().FrameLineCount(), GetParam().counts ? 1 : 0);
}

// The source callsign has to contain the satellite's, which is why AQX9ZZ is accepted. The
// satellite as destination does not count.
INSTANTIATE_TEST_SUITE_P(
    Callsigns, DecoderSourceTest,
    ::testing::Values(SourceCase{"Satellite", SatelliteHeader(), true},
                      SourceCase{"SatelliteWithBlank", Ax25Header("CQ", "QX9ZZ"), true},
                      SourceCase{"ContainingTheSatellites", Ax25Header("CQ", "AQX9ZZ"), true},
                      SourceCase{"Other", Ax25Header("CQ", "DL1ABC"), false},
                      SourceCase{"SatelliteAsDestination", Ax25Header("QX9ZZ", "DL1ABC"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDecoderTest, KissCommandsOtherThanNineAreFrames) {
  EXPECT_EQ(TakeKiss(KissBytes(0x01, TelemetryFrame().Ax25())), FrameKind::kRecord);
  EXPECT_EQ(TakeKiss(KissBytes(0x08, BeaconFrame("Mx\r"))), FrameKind::kBeaconLine);
  // The command byte lies at index 1 of FrameBuffer as it came; a value other than 9 does not
  // change how the frame is decoded.
  EXPECT_EQ(decoder.Frame().Buffer()[1], 0x08);
}

TEST_F(FrameDecoderTest, SatnogsFrameBringsItsOwnTime) {
  // Leaves two traces that the SatNOGS frame is checked against: a time that must give way to its
  // own, and the command byte 9 at index 1, which must survive.
  TakeKiss(KissBytes(kTimestampCommand, BytesOf("kiss time")));
  const Bytes ax25 = TelemetryFrame().Raw(6, 7).Ax25();
  EXPECT_EQ(TakeSatnogs(ax25, "2026-03-14 10:21:00 UTC"), FrameKind::kRecord);
  ASSERT_EQ(Records().RecordCount(), 1);
  // The time of a SatNOGS line is kept with its UTC, longer than the 19 characters that a
  // timestamp frame is cut to.
  EXPECT_EQ(Records().Timestamp(1), "2026-03-14 10:21:00 UTC");
  EXPECT_EQ(Records().Value(1, 6), 7.0);
  // The length counts the place of the command byte, although a SatNOGS frame has none.
  EXPECT_EQ(decoder.Frame().Length(), static_cast<int>(ax25.size()) + 1);
  EXPECT_EQ(decoder.Frame().HexText(), HexLine(ax25));
  EXPECT_EQ(decoder.Frame().Buffer()[1], kTimestampCommand);  // index 1 keeps its byte
  // SatNOGS frames are the satellite's by the line's header: no callsign check.
  Bytes other = BeaconFrame("Mfrom elsewhere\r");
  const Bytes header = Ax25Header("CQ", "DL1ABC");
  std::copy(header.begin(), header.end(), other.begin());
  EXPECT_EQ(TakeSatnogs(other, "t2"), FrameKind::kBeaconLine);
}

TEST_F(FrameDecoderTest, RejectedSatnogsLineTakesOnlyItsTimeAndLength) {
  const Bytes first = BeaconFrame("Mfirst\r");
  TakeSatnogs(first, "t1");
  const Bytes telemetry = TelemetryFrame().Raw(6, 9).Ax25();
  EXPECT_EQ(TakeSatnogs(telemetry, "t2", true), FrameKind::kNothing);
  EXPECT_EQ(decoder.Frame().CurrentTimestamp().View(), "t2");
  // Time and length already belong to the rejected line while the hex text and the buffer are
  // still those of the first frame, so the length must not be used here to measure the buffered
  // bytes.
  EXPECT_EQ(decoder.Frame().Length(), static_cast<int>(telemetry.size()) + 1);
  EXPECT_EQ(decoder.Frame().HexText(), HexLine(first));
  EXPECT_EQ(decoder.Frame().Buffer()[20], 'M');  // the bytes were not written
  EXPECT_EQ(Records().RecordCount(), 0);
  EXPECT_TRUE(decoder.Dump().Empty());
  EXPECT_EQ(decoder.BeaconLog(), "t1: Mfirst\r\n");
}

TEST_F(FrameDecoderTest, EachResetOfALoadTouchesOnlyItsOwnStore) {
  // X = -10 and Y = 0 give a heading of 180, a value that a reset to the start value 0 would
  // visibly destroy at the end of the test.
  DecodeMagnetometer(-200, 0);
  Decode(BeaconFrame("Mhi\r"));
  // Forgetting the records also writes the heading line of the dump; a new decoder has an empty
  // dump without it.
  decoder.ForgetRecords();
  Decode(TelemetryFrame().Raw(6, 1).Ax25());

  // Only the length goes back to 0. The record decoded from that frame stays.
  decoder.ForgetFrameLength();
  EXPECT_EQ(decoder.Frame().Length(), 0);
  EXPECT_EQ(Records().RecordCount(), 1);

  // The dump's lines are the records' frames: it starts again with them.
  decoder.ForgetRecords();
  EXPECT_EQ(Records().RecordCount(), 0);
  EXPECT_EQ(decoder.Dump(), DumpHeadingText());
  EXPECT_FALSE(decoder.BeaconLog().Empty());

  decoder.ClearBeaconLog();
  EXPECT_TRUE(decoder.BeaconLog().Empty());
  EXPECT_EQ(decoder.Dump(), DumpHeadingText());
  // None of the three resets touches the heading; it outlives a load.
  EXPECT_EQ(decoder.LastHeading(), 180.0);
}

// --- beacons ---

struct BeaconCase {
  std::string fromM;  // the information field after ":E"
  std::string text;   // the text of the beacon line
};

class BeaconTest : public FrameDecoderTest, public ::testing::WithParamInterface<BeaconCase> {};

TEST_P(BeaconTest, AppendsTimestampAndTextWithoutTheLastByte) {
  // An earlier line is in the log first, so the test shows that a beacon appends to it and does
  // not replace it.
  Decode(BeaconFrame("Mearlier\r"), "t0");
  EXPECT_EQ(Decode(BeaconFrame(GetParam().fromM)), FrameKind::kBeaconLine);
  EXPECT_EQ(decoder.BeaconLog(),
            "t0: Mearlier\r\n" + std::string(kTime) + ": " + GetParam().text + "\r\n");
}

// The last byte is dropped whatever it is, so MHello loses its o and a lone M gives an empty text.
// In the long case \r, \n, 1 and 19 fall out, 20 stays and the ! goes as the last byte: MABCD, the
// byte 20 and E remain. The literals are split because C, D and E would be read as further hex
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, BeaconTest,
                         ::testing::Values(BeaconCase{"MHello\r", "MHello"},
                                           BeaconCase{"MHello", "MHell"}, BeaconCase{"M", ""},
                                           BeaconCase{"MA", "M"},
                                           // Bytes below 20 are dropped; 20 itself is kept.
                                           BeaconCase{"MA\r\nB\x01"
                                                      "C\x13"
                                                      "D\x14"
                                                      "E!",
                                                      "MABCD\x14"
                                                      "E"},
                                           // Bytes above 127 are characters of the 8-bit code page.
                                           BeaconCase{"M\x7F\x80\xE9\xFFx", "M\x7F\x80\xE9\xFF"}));

TEST_F(FrameDecoderTest, BeaconOfFrameLengthTwentyHasAnEmptyText) {
  Decode(BeaconFrame("M"));
  // Index 20 is both the first byte of the text and the last of the frame. The text ends before
  // the last byte, so nothing is left, and the line must still be written.
  ASSERT_EQ(decoder.Frame().Length(), 20);
  EXPECT_EQ(decoder.BeaconLog(), std::string(kTime) + ": \r\n");
}

// The separator is written even when there is no time before it.
TEST_F(FrameDecoderTest, BeaconLineWithEmptyTimestampBeginsWithColon) {
  Decode(BeaconFrame("Mok\r"), "");
  EXPECT_EQ(decoder.BeaconLog(), ": Mok\r\n");
}

TEST_F(FrameDecoderTest, BeaconTouchesNeitherRecordsNorDump) {
  // Brings the dump to its heading text, so that an added line would be seen against a known
  // state.
  decoder.ForgetRecords();
  EXPECT_EQ(Decode(BeaconFrame("Mone\n"), "t1"), FrameKind::kBeaconLine);
  EXPECT_EQ(Decode(BeaconFrame("Mtwo\n"), "t2"), FrameKind::kBeaconLine);
  EXPECT_EQ(decoder.BeaconLog(), "t1: Mone\r\nt2: Mtwo\r\n");
  EXPECT_EQ(Records().RecordCount(), 0);
  EXPECT_EQ(decoder.Dump(), DumpHeadingText());
}

// --- frames of no kind ---

class UnknownKindTest : public FrameDecoderTest,
                        public ::testing::WithParamInterface<std::array<std::uint8_t, 3>> {};

TEST_P(UnknownKindTest, ChangesNothing) {
  // The fields are filled so that a frame decoded by mistake would leave a trace in each place: X
  // = Y = 10 would turn the heading to about 45, and there would be a record and a dump line.
  Bytes ax25 = TelemetryFrame().Raw(22, 200).Raw(23, 200).Raw(0, 77).Ax25();
  const auto& marker = GetParam();
  for (std::size_t i = 0; i < 3; ++i) ax25[16 + i] = marker[i];  // FrameBuffer 18 to 20
  decoder.ForgetRecords();
  EXPECT_EQ(Decode(ax25), FrameKind::kNothing);
  EXPECT_EQ(Records().RecordCount(), 0);
  EXPECT_EQ(decoder.Dump(), DumpHeadingText());
  EXPECT_EQ(decoder.BeaconLog(), "");
  EXPECT_EQ(decoder.LastHeading(), 0.0);
  // Slot 1 can be read although the count is 0; its empty time shows that nothing was written
  // there before the frame was turned down.
  EXPECT_TRUE(Records().Record(1).timestamp.Empty());
}

// Several of these miss a known marker by a single byte: FF FF F1 and FF FE F0 the telemetry
// marker FF FF F0, and 3A 45 4E and 3A 65 4D the :EM of a beacon. The three bytes must match
// together.
INSTANTIATE_TEST_SUITE_P(Markers, UnknownKindTest,
                         ::testing::Values(std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xF1},
                                           std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xE1},
                                           std::array<std::uint8_t, 3>{0xFF, 0xFE, 0xF0},
                                           std::array<std::uint8_t, 3>{0xFE, 0xFF, 0xE0},
                                           std::array<std::uint8_t, 3>{0x3A, 0x45, 0x4E},
                                           std::array<std::uint8_t, 3>{0x3A, 0x65, 0x4D},
                                           std::array<std::uint8_t, 3>{0x00, 0x00, 0x00}));

// --- fragments ---

// A fragment stays in the frame state for the fragment intake, as the load commands hand it on.
TEST_F(FrameDecoderTest, FragmentFramesAreLeftInTheFrameStateForTheFragmentIntake) {
  const Bytes header = HeaderFragment(0x0A1F, 192, 768, {1, 2, 3, 4, 5, 6, 7, 8}, "img/pic.jpg");
  const Bytes data = FragmentFrame(0x0A1F, 0, Bytes(192, 0x55));
  FragmentIntake fragments;
  ASSERT_EQ(Decode(header), FrameKind::kFragment);
  EXPECT_EQ(decoder.Frame().HexText(), HexLine(header));
  EXPECT_EQ(fragments.Add(decoder.Frame()), FragmentTaken::kHeader);
  ASSERT_EQ(Decode(data), FrameKind::kFragment);
  EXPECT_EQ(fragments.Add(decoder.Frame()), FragmentTaken::kData);
  EXPECT_EQ(FragmentStoreTexts(fragments.Store()),
            (std::vector<std::string>{HexText(header), HexText(data)}));
  EXPECT_EQ(CatalogueLines(fragments.Catalogue()),
            std::vector<std::string>{"0A1F | pic.jpg | 768"});
  EXPECT_EQ(Records().RecordCount(), 0);
  EXPECT_TRUE(decoder.Dump().Empty());
  EXPECT_EQ(decoder.BeaconLog(), "");
}

// --- telemetry ---

TEST_F(FrameDecoderTest, TelemetryFrameAddsARecordAndADumpLine) {
  decoder.ForgetRecords();
  // The dump line starts right after the heading text, so its size is the offset used below.
  const std::size_t heading = DumpHeadingText().size();
  const Bytes ax25 = TelemetryFrame().Raw(0, 3600).Ax25();
  EXPECT_EQ(Decode(ax25), FrameKind::kRecord);
  ASSERT_EQ(Records().RecordCount(), 1);
  EXPECT_EQ(Last().timestamp.View(), kTime);
  EXPECT_EQ(Last().values[0], 3600.0);
  EXPECT_EQ(decoder.Dump(), DumpHeadingText() + HexLine(ax25) + "\r\n");
  // The 58 characters are the leading blank and the first 19 bytes at three characters each. They
  // end with the marker FF FF F0, at FrameBuffer indices 18 to 20.
  EXPECT_EQ(decoder.Dump().Text().substr(heading, 58),
            " 86 A2 40 40 40 40 60 A2 B0 72 B4 B4 00 E1 03 F0 FF FF F0 ");
  // Heading, one leading blank, three characters for each byte, and the two of the line end.
  EXPECT_EQ(decoder.Dump().Size(), heading + 3 * ax25.size() + 1 + 2);
}

TEST_F(FrameDecoderTest, EveryTelemetryFrameRaisesTheRecordCountByOne) {
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(Decode(TelemetryFrame().Raw(6, n).Ax25()), FrameKind::kRecord);
    EXPECT_EQ(Records().RecordCount(), n);
    EXPECT_EQ(Records().Value(n, 6), static_cast<double>(n));
  }
  // The count starts again at 1 for the next frame instead of going on at 4.
  decoder.ForgetRecords();  // a new load
  Decode(TelemetryFrame().Ax25());
  EXPECT_EQ(Records().RecordCount(), 1);
}

TEST_F(FrameDecoderTest, MagnetometerGivesAxesAndFieldStrength) {
  // Raw 60, 80 and 240 scale by 0.5 / 10 to 3, 4 and 12, and the field strength in value 40 is the
  // root of 9 + 16 + 144 = 169, exactly 13.
  Decode(TelemetryFrame().Raw(22, 60).Raw(23, 80).Raw(24, 240).Ax25());
  EXPECT_EQ(Last().values[22], 3.0);
  EXPECT_EQ(Last().values[23], 4.0);
  EXPECT_EQ(Last().values[24], 12.0);
  EXPECT_EQ(Last().values[40], 13.0);
}

TEST_F(FrameDecoderTest, FieldStrengthOfNegativeAxes) {
  // The fields are signed, so the axes keep their minus, while the squares take it out of the
  // field strength.
  Decode(TelemetryFrame().Raw(22, -60).Raw(23, -80).Raw(24, -240).Ax25());
  EXPECT_EQ(Last().values[22], -3.0);
  EXPECT_EQ(Last().values[40], 13.0);
}

struct ScaledCase {
  int channel;
  std::int64_t raw;
  double expected;  // the value as the scaling formula writes it
};

class ScaledValueTest : public FrameDecoderTest,
                        public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledValueTest, IsTheFormulaInDoublePrecision) {
  const ScaledCase& c = GetParam();
  Decode(TelemetryFrame().Raw(c.channel, c.raw).Ax25());
  // Compares exactly, so the formula in the case has to be written with its operations in the
  // order the decoder uses. A rearranged but mathematically equal one can fail.
  EXPECT_EQ(Last().values[static_cast<std::size_t>(c.channel)], c.expected)
      << "channel " << c.channel << " raw " << c.raw;
}

// The cases cover both signs and the ends of fields: raw -2512 on channel 16 gives -25.12, raw
// -16384 on channel 19 gives -1, and 16777215 on channel 2 has all 24 bits set. Channel 28 has an
// offset as well as a factor, so raw 100 gives 14 + 25 = 39.
INSTANTIATE_TEST_SUITE_P(
    Channels, ScaledValueTest,
    ::testing::Values(
        ScaledCase{9, 1000, 1.0}, ScaledCase{28, 100, 100 * 0.14 + 25},
        ScaledCase{29, 65536LL * 6300 / 256, 1612800 * (256.0 / 6300.0) / 65536},
        ScaledCase{30, -(65536LL * 6300 / 256), -1612800 * (256.0 / 6300.0) / 65536},
        ScaledCase{31, 123457, 123457 * (256.0 / 6300.0) / 65536},
        // The factor 256 / 6300 is divided first: 13 * 256 / 6300 / 65536 differs in the last bit.
        ScaledCase{29, 13, 13 * (256.0 / 6300.0) / 65536}, ScaledCase{22, 12345, 0.5 * 12345 / 10},
        ScaledCase{23, -7, -7 * 0.5 / 10}, ScaledCase{11, 1234, 1234 * 0.005237},
        ScaledCase{12, 827, 827 * 0.003988}, ScaledCase{14, 853, 853 * 0.005865},
        ScaledCase{16, -2512, -2512 / 100.0}, ScaledCase{19, -16384, -1.0},
        ScaledCase{25, -3, -3 * 0.0125}, ScaledCase{28, -32768, -32768 * 0.14 + 25},
        ScaledCase{35, 32767, 32767 * 0.3}, ScaledCase{2, 16777215, 16777215.0},
        ScaledCase{3, 255, 255.0}, ScaledCase{7, 128, 128.0}, ScaledCase{39, 200, 200.0}));

TEST_F(FrameDecoderTest, RoundExampleValuesComeOutAlmostRound) {
  // The comparisons here allow a few units in the last place, since factors such as 0.14 and 256 /
  // 6300 have no exact binary form. The exact results are held by the scaled cases above.
  Decode(TelemetryFrame().Raw(9, 1000).Raw(28, 100).Raw(29, 65536LL * 6300 / 256).Ax25());
  EXPECT_DOUBLE_EQ(Last().values[9], 1.0);
  EXPECT_DOUBLE_EQ(Last().values[28], 39.0);
  EXPECT_DOUBLE_EQ(Last().values[29], 1.0);
}

// Read as signed 32-bit numbers these fields would turn negative: 4294967295 would become -1. The
// values expected below are the unsigned ones.
TEST_F(FrameDecoderTest, UnsignedFieldsWithTheTopBitSetAreDecoded) {
  Decode(TelemetryFrame()
             .Raw(0, 2147483648LL)
             .Raw(1, 4294967295LL)
             .Raw(4, 0x80000000LL)
             .Raw(5, 0xFFFFFFFELL)
             .Raw(18, 2147483649LL)
             .Raw(22, 200)
             .Raw(23, 200)
             .Raw(39, 9)
             .Ax25());
  ASSERT_EQ(Records().RecordCount(), 1);
  EXPECT_EQ(Last().values[0], 2147483648.0);
  EXPECT_EQ(Last().values[1], 4294967295.0);
  EXPECT_EQ(Last().values[4], 2147483648.0);
  EXPECT_EQ(Last().values[5], 4294967294.0);
  EXPECT_EQ(Last().values[18], 2147483649.0);
  // Everything after those fields is decoded too.
  EXPECT_EQ(Last().values[39], 9.0);
  EXPECT_NEAR(Last().values[40], std::sqrt(200.0), 1e-12);
  EXPECT_NEAR(Last().values[41], 44.999999983, 1e-9);
  EXPECT_EQ(decoder.LastHeading(), Last().values[41]);
}

TEST_F(FrameDecoderTest, AzimuthAndElevationAreAlwaysZero) {
  TelemetryFrame full;
  // Fills the 40 channels that have bytes in the frame, so if values 42 or 43 were taken from one
  // of them, they would not be zero.
  for (int c = 0; c < 40; ++c) full.Raw(c, 0x7FFFFFFF);
  Decode(full.Ax25());
  Decode(TelemetryFrame().Raw(22, -1).Raw(23, 5).Ax25());
  for (std::int64_t n = 1; n <= 2; ++n) {
    EXPECT_EQ(Records().Record(n).values[42], 0.0);
    EXPECT_EQ(Records().Record(n).values[43], 0.0);
  }
}

TEST_F(FrameDecoderTest, ShortTelemetryFrameReadsWhatTheBufferStillHolds) {
  // Leaves 12 in channel 24, 1234 in channel 36 and 7 in channel 39 for the short frame to find.
  Decode(TelemetryFrame().Raw(22, 100).Raw(24, 240).Raw(36, 1234).Raw(39, 7).Ax25(), "first");
  Bytes shorter = TelemetryFrame().Raw(22, 300).Ax25();
  shorter.resize(90);  // the frame ends at FrameBuffer index 91, inside channel 24's field
  Decode(shorter, "second");
  ASSERT_EQ(decoder.Frame().Length(), 91);
  ASSERT_EQ(Records().RecordCount(), 2);
  EXPECT_EQ(Last().timestamp.View(), "second");
  EXPECT_EQ(Last().values[22], 15.0);  // inside the short frame
  EXPECT_EQ(Last().values[23], 0.0);   // indices 90 and 91, inside the short frame
  // The decoder writes the bytes it is given and does not clear the rest of the buffer, so fields
  // past the end of a short frame are read from the one before.
  EXPECT_EQ(Last().values[24], 12.0);  // from the frame before
  EXPECT_EQ(Last().values[36], 1234.0);
  EXPECT_EQ(Last().values[39], 7.0);
  // The field strength mixes the two frames as well: X = 15 is new, Y = 0 is new and Z = 12 is
  // old.
  EXPECT_EQ(Last().values[40], std::sqrt(15.0 * 15.0 + 12.0 * 12.0));
  // The dump shows only the bytes of the short frame.
  EXPECT_EQ(decoder.Dump().FrameLine(1), HexLine(shorter) + "\r\n");
}

TEST_F(FrameDecoderTest, RecordsOfAnEarlierLoadStayInTheirSlotsAfterForgetting) {
  Decode(TelemetryFrame().Raw(6, 1).Raw(22, 20).Ax25(), "old 1");
  Decode(TelemetryFrame().Raw(6, 2).Raw(22, 40).Ax25(), "old 2");
  Decode(TelemetryFrame().Raw(6, 3).Raw(22, 60).Ax25(), "old 3");
  // Only the count goes back; the next record takes slot 1 and the slots above it keep what they
  // had.
  decoder.ForgetRecords();
  Decode(TelemetryFrame().Raw(6, 9).Ax25(), "new 1");
  EXPECT_EQ(Records().RecordCount(), 1);
  EXPECT_EQ(Records().Timestamp(1), "new 1");
  EXPECT_EQ(Records().Value(1, 6), 9.0);
  // The old record 1 had 1.0 here. The new frame has a zero in this field, so the slot was
  // overwritten as a whole and not only in the fields that were set.
  EXPECT_EQ(Records().Value(1, 22), 0.0);
  EXPECT_EQ(Records().Timestamp(2), "old 2");
  EXPECT_EQ(Records().Value(2, 6), 2.0);
  EXPECT_EQ(Records().Timestamp(3), "old 3");
  EXPECT_EQ(Records().Value(3, 22), 3.0);
}

// --- heading ---

struct HeadingCase {
  // Raw magnetometer values with the heading they must give, and how far the result may be off
  // from that decimal number.
  std::int64_t xRaw;
  std::int64_t yRaw;
  double expected;  // as the heading list gives it
  double tolerance;
};

class HeadingTest : public FrameDecoderTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingTest, FollowsTheQuadrantOfXAndY) {
  const HeadingCase& c = GetParam();
  DecodeMagnetometer(c.xRaw, c.yRaw);
  const double heading = Last().values[41];
  EXPECT_NEAR(heading, c.expected, c.tolerance);
  // The heading goes into the record and is also kept by the decoder, which needs it for a later
  // record with X = Y = 0.
  EXPECT_EQ(decoder.LastHeading(), heading);

  // The same value recomputed with the program's constant for pi.
  const double x = c.xRaw * 0.5 / 10;
  const double y = c.yRaw * 0.5 / 10;
  double exact = 0;
  if (y > 0) {
    // The arc tangent covers only half a turn, so the sign of Y picks the half. For X = 10 and Y =
    // -10 the quotient is -1, and 270 - (-45) gives 315.
    exact = 90 - (std::atan(x / y) * 180) / kHeadingPi;
  } else if (y < 0) {
    exact = 270 - (std::atan(x / y) * 180) / kHeadingPi;
  } else {
    // Y = 0 has its own branch because X / Y cannot be formed. X = Y = 0 is not among the cases:
    // the decoder then keeps its last heading, which this formula knows nothing of.
    exact = x < 0 ? 180 : 0;
  }
  // Must match to the last bit, unlike the check against the tolerance above, so the order of
  // multiplying by 180 and dividing by pi matters.
  EXPECT_EQ(heading, exact);
}

// The four diagonals need a tolerance because their expected values are rounded to nine decimals.
// On the axes the arc tangent is 0 or not used, so 0, 90, 180 and 270 come out exactly. Raw 60 and
// 80 are X = 3 and Y = 4, about 53.13 degrees.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, HeadingTest,
    ::testing::Values(
        HeadingCase{10 * kRawPerNanoTesla, 10 * kRawPerNanoTesla, 44.999999983, 1e-9},
        HeadingCase{10 * kRawPerNanoTesla, -10 * kRawPerNanoTesla, 315.000000017, 1e-9},
        HeadingCase{-10 * kRawPerNanoTesla, 10 * kRawPerNanoTesla, 135.000000017, 1e-9},
        HeadingCase{-10 * kRawPerNanoTesla, -10 * kRawPerNanoTesla, 224.999999983, 1e-9},
        HeadingCase{0, 10 * kRawPerNanoTesla, 90, 0},
        HeadingCase{0, -10 * kRawPerNanoTesla, 270, 0},
        HeadingCase{-10 * kRawPerNanoTesla, 0, 180, 0}, HeadingCase{10 * kRawPerNanoTesla, 0, 0, 0},
        HeadingCase{60, 80, 90 - std::atan(0.75) * 180 / kHeadingPi, 0}));

TEST_F(FrameDecoderTest, HeadingStartsAtZeroAndIsKeptWhenXAndYAreZero) {
  // Without any earlier heading the record gets the start value 0, the same number a field
  // pointing along positive X would give.
  DecodeMagnetometer(0, 0);
  EXPECT_EQ(Last().values[41], 0.0);
  EXPECT_EQ(Last().values[40], 0.0);

  DecodeMagnetometer(-200, 0);
  EXPECT_EQ(Last().values[41], 180.0);

  Decode(TelemetryFrame().Raw(24, 240).Ax25());  // X = Y = 0, Z = 12
  EXPECT_EQ(Last().values[41], 180.0);
  EXPECT_EQ(Last().values[40], 12.0);

  decoder.ForgetRecords();  // a new load keeps the heading
  // The record count started again, but with no horizontal field the record still gets the 180 of
  // the load before.
  DecodeMagnetometer(0, 0);
  EXPECT_EQ(Records().RecordCount(), 1);
  EXPECT_EQ(Last().values[41], 180.0);
  EXPECT_EQ(decoder.LastHeading(), 180.0);
}

TEST_F(FrameDecoderTest, OtherFramesLeaveTheHeadingAlone) {
  DecodeMagnetometer(200, 0);
  // Moves the heading to 180, away from the start value 0 that the first frame also gives, so a
  // reset by one of the frames below would be noticed.
  DecodeMagnetometer(-200, 0);
  Decode(BeaconFrame("Mhi\r"));
  Decode(FragmentFrame(1, 0, Bytes(10, 0)));
  // X = Y = 0 adds no heading of its own, so this record brings out the one the decoder has kept.
  DecodeMagnetometer(0, 0);
  EXPECT_EQ(Last().values[41], 180.0);
}

TEST(HeadingFunctionTest, NoHeadingWhenXAndYAreZero) {
  EXPECT_FALSE(Heading(0.0, 0.0).has_value());
  // A negative zero compares equal to 0 and so counts as no field either.
  EXPECT_FALSE(Heading(-0.0, 0.0).has_value());
  // With Y = 0 the sign of X alone decides. An empty result would not compare equal to 180, so
  // this also checks that there is a value.
  EXPECT_EQ(Heading(-0.5, 0.0), 180.0);
}

}  // namespace
}  // namespace morvik::testing
