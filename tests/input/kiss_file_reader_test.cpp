// Reading KISS capture files through "Open Kiss File": framing, timestamps, the satellite's
// callsign, progress, the end-of-file steps, errors and the reset and choice of the command.
#include "input/kiss_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/load_commands.h"
#include "app/open_error.h"
#include "batch/batch_state.h"
#include "decoding/channel_table.h"
#include "input/dialog_closings.h"
#include "input/reader_fakes.h"
#include "support/frame_builder.h"
#include "support/store_texts.h"
#include "support/test_session.h"
#include "text/program_info.h"

namespace morvik::testing {
namespace {

// Starts the next search one character after the last hit, so overlapping matches would be counted
// too. For the two-character line end it is used with here, no overlap is possible and the result
// is the number of line ends.
int CountOf(const std::string& text, std::string_view what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The sequence number goes into channel 6 as a raw value. Tests read it back as values[6] or value
// box 6 to tell which frame became which record, so expectations about order depend on this
// channel.
Bytes Telemetry(int sequence) {
  return TelemetryFrame().Raw(6, sequence).Ax25();
}

// The frame's bytes from the source address on, with its header replaced.
Bytes WithHeader(const Bytes& header, const Bytes& frame) {
  Bytes out(header);
  // An AX.25 header is two 7-byte addresses, a control byte and a protocol byte, 16 bytes
  // together. The frame passed in must be at least that long, or the iterator would lie past its
  // end.
  out.insert(out.end(), frame.begin() + 16, frame.end());
  return out;
}

// Shared fixture: recordings are written to one temporary directory and loaded by a session built
// fresh for each test. The session keeps files.txt in its own home directory, so recordings and
// the catalogue file never mix.
class KissReaderTest : public ::testing::Test {
 protected:
  // Returns the full path, so the result can go straight into a load command or be compared with
  // the path in a message.
  std::string Write(const std::string& name, const KissRecording& recording) {
    const std::string path = inputs.File(name);
    recording.WriteTo(path);
    return path;
  }
  // Hands out a reference to the live state, not a copy. Two calls around a load show different
  // contents, so a test that needs the earlier state has to save it first, as text or as a
  // Snapshot.
  const SessionState& State() const { return InspectState(session); }

  TempDir inputs;
  TestSession session;
};

// ---- Timestamps -------------------------------------------------------------------------------

struct TimestampCase {
  const char* name;
  // The text as sent in the timestamp frame. It may be longer than the 19 characters of a date and
  // time to the second, and the excess is expected to be dropped.
  std::string frameText;
  std::string expected;
};

class KissTimestampTest : public KissReaderTest,
                          public ::testing::WithParamInterface<TimestampCase> {};

// One timestamp frame is followed by two telemetry frames, so the test shows that the time is not
// used up by the first record but stays current until something replaces it.
TEST_P(KissTimestampTest, TimestampFrameGivesTheTimeOfTheFollowingRecords) {
  const std::string path = Write(
      "t.kss",
      KissRecording().Timestamp(GetParam().frameText).Frame(Telemetry(1)).Frame(Telemetry(2)));
  session.LoadKiss({path});

  EXPECT_EQ(State().decoder.Frame().CurrentTimestamp().Text(), GetParam().expected);
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(1).timestamp.Text(), GetParam().expected);
  EXPECT_EQ(State().decoder.Records().Record(2).timestamp.Text(), GetParam().expected);
}

// The 25-character text loses the dot and its five decimals and ends at 19 characters. The
// 10-character date is shorter than the limit and must come through without padding.
INSTANTIATE_TEST_SUITE_P(
    Lengths, KissTimestampTest,
    ::testing::Values(TimestampCase{"TwentyFiveCharactersAreCutTo19", "2026-03-14 10:21:07.12345",
                                    "2026-03-14 10:21:07"},
                      TimestampCase{"NineteenCharactersStayWhole", "2026-03-14 10:21:07",
                                    "2026-03-14 10:21:07"},
                      TimestampCase{"TenCharactersStayWhole", "2026-03-14", "2026-03-14"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second time replaces the first for later frames and leaves the record already stored alone.
// Fractions are cut, not rounded: 10:21:02.500 gives 10:21:02.
TEST_F(KissReaderTest, EachTimestampFrameAppliesToTheFramesAfterIt) {
  const std::string path = Write("t.kss", KissRecording()
                                              .Timestamp("2026-03-14 10:21:00.000")
                                              .Frame(Telemetry(1))
                                              .Timestamp("2026-03-14 10:21:02.500")
                                              .Frame(Telemetry(2)));
  session.LoadKiss({path});
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(1).timestamp.Text(), "2026-03-14 10:21:00");
  EXPECT_EQ(State().decoder.Records().Record(2).timestamp.Text(), "2026-03-14 10:21:02");
}

// Software decoders write the time as 8 bytes of milliseconds since 1970: read as that time.
TEST_F(KissReaderTest, BinaryTimestampFramesGiveTheirTime) {
  // Read with the most significant byte first, the eight bytes are 1773483660250 milliseconds,
  // which is 1773483660 seconds plus 250 milliseconds. The 250 disappears in the text, which stops
  // at the second.
  const Bytes milliseconds{0x00, 0x00, 0x01, 0x9C, 0xEB, 0xDD, 0x13, 0xDA};  // 10:21:00.250
  // A binary time and a text time stand in the same file, so the form has to be recognised frame
  // by frame and cannot be settled once for the file.
  const std::string path =
      Write("binary.kss", KissRecording()
                              .Frame(milliseconds, kTimestampCommand)
                              .Frame(Telemetry(1))
                              .Frame(BytesOf("2026-03-14 10:21:02"), kTimestampCommand)
                              .Frame(Telemetry(2)));
  session.LoadKiss({path});
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(1).timestamp.Text(), "2026-03-14 10:21:00");
  EXPECT_EQ(State().decoder.Records().Record(2).timestamp.Text(), "2026-03-14 10:21:02");
}

// The command byte decides before the contents are looked at: even a payload that would decode as
// telemetry leaves no record and no dump line when it comes with the timestamp command.
TEST_F(KissReaderTest, TimestampFrameIsNeverDecoded) {
  // The bytes of a whole telemetry frame of the satellite, sent with the timestamp command.
  const Bytes frame = Telemetry(7);
  const std::string path = Write("t.kss", KissRecording().Frame(frame, kTimestampCommand));
  session.LoadKiss({path});

  EXPECT_EQ(State().decoder.Records().RecordCount(), 0);
  EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText());
  // The first 19 payload bytes become the time as they are, without a check that they look like a
  // date. The length still counts the whole frame, including the command byte in front of the
  // payload.
  EXPECT_EQ(State().decoder.Frame().CurrentTimestamp().Text(),
            std::string(frame.begin(), frame.begin() + 19));
  EXPECT_EQ(State().decoder.Frame().Length(), static_cast<int>(frame.size()) + 1);
}

// ---- Which frames are decoded -----------------------------------------------------------------

Bytes SourceWithLowBits(std::initializer_list<int> positions) {
  Bytes header = SatelliteHeader();
  // The source address begins at index 7, after the seven bytes of the destination, so position 0
  // is the first letter of the callsign. Callsign characters are stored shifted left by one, which
  // leaves the low bit free to be set here.
  for (const int p : positions) header[static_cast<std::size_t>(7 + p)] |= 0x01;
  return header;
}

// One header and command byte, used for both a telemetry frame and a beacon, with the answer
// whether the two are decoded.
struct SourceCase {
  const char* name;
  Bytes header;
  std::uint8_t command;
  bool decoded;
};

class KissSourceTest : public KissReaderTest, public ::testing::WithParamInterface<SourceCase> {};

// Both kinds of frame are sent with the same header, so a case shows that the source check comes
// before the split into telemetry and beacon: either both leave a trace or neither does.
TEST_P(KissSourceTest, OnlyFramesFromTheSatelliteAreDecoded) {
  const SourceCase& c = GetParam();
  const Bytes telemetry = WithHeader(c.header, Telemetry(1));
  const Bytes beacon = WithHeader(c.header, BeaconFrame("Morvik-1 de QX9ZZ\r"));
  const std::string path =
      Write("s.kss", KissRecording().Frame(telemetry, c.command).Frame(beacon, c.command));
  session.LoadKiss({path});

  EXPECT_EQ(State().decoder.Records().RecordCount(), c.decoded ? 1 : 0);
  EXPECT_EQ(State().decoder.BeaconLog().Text(), c.decoded ? ": Morvik-1 de QX9ZZ\r\n" : "");
  // Every frame counts towards the progress, decoded or not.
  EXPECT_EQ(State().presenter.Window().status.loadProgress.value,
            static_cast<std::int64_t>(telemetry.size() + beacon.size() + 2));
}

// AQX9ZZ is accepted, so the check looks for the callsign inside the source and does not ask for
// equality. Position 2 is missing from the harmless low bits because '9' has the odd code 57: with
// the bit set, 115 halves to 57.5, and rounding to even would give 58, another character.
INSTANTIATE_TEST_SUITE_P(
    Callsigns, KissSourceTest,
    ::testing::Values(
        SourceCase{"SatelliteWithZeroSixthByte", SatelliteHeader(), 0, true},
        SourceCase{"SatellitePaddedWithBlank", Ax25Header("CQ", "QX9ZZ"), 0, true},
        SourceCase{"CallsignContainingTheSatellites", Ax25Header("CQ", "AQX9ZZ"), 0, true},
        SourceCase{"OtherCommandByte", SatelliteHeader(), 0x10, true},
        SourceCase{"LowerCaseCallsign", Ax25Header("CQ", "qx9zz"), 0, false},
        SourceCase{"OtherStation", Ax25Header("APRS", "DL1ABC", 0xE0, 0x61), 0, false},
        SourceCase{"SatelliteAsDestinationOnly", Ax25Header("QX9ZZ", "DL1ABC"), 0, false},
        // A byte with its low bit set halves to x.5, which rounds to the even neighbour:
        // X (177) and Z (181) stay X and Z, Q (163) becomes R.
        SourceCase{"LowBitsThatRoundBackToTheCallsign", SourceWithLowBits({1, 3, 4}), 0, true},
        SourceCase{"LowBitThatRoundsQToR", SourceWithLowBits({0}), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KissReaderTest, SourceCallsignHalvesTheAddressBytesAndTrimsBlanks) {
  FrameBuffer buffer;
  const Bytes header = Ax25Header("CQ", "AB1");
  // The buffer is indexed from 1 and its first place belongs to the command byte, so header byte i
  // lies at i + 2. The source address therefore starts at buffer index 9.
  for (std::size_t i = 0; i < header.size(); ++i) buffer[static_cast<int>(i) + 2] = header[i];
  EXPECT_EQ(SourceCallsign(buffer), "AB1");
}

// The maximum is the file size in bytes, while the value adds up unescaped frame lengths. Noise,
// FENDs and the extra bytes of escapes are in the first but not in the second, so the value ends
// below the maximum.
TEST_F(KissReaderTest, LoadProgressRunsOverTheFileAndCountsFrameLengths) {
  const Bytes telemetry = Telemetry(1);
  // The text holds both bytes that KISS must escape, C0 and DB. In the file they take two bytes
  // each, in the progress one each.
  Bytes escaped = BeaconFrame("x\xC0\xDB y\r");
  const Bytes other = WithHeader(Ax25Header("APRS", "DL1ABC"), BeaconFrame("hello\r"));
  KissRecording recording;
  recording
      .RawBytes({0x11, 0x22, 0x33})  // noise before the first FEND
      .Timestamp("2026-03-14 10:21:00.000")
      .Frame(telemetry)
      .Frame(escaped)
      .Frame(other)
      .RawBytes({0xC0, 0xC0});
  const std::string path = Write("p.kss", recording);
  session.LoadKiss({path});

  const LoadProgress& progress = State().presenter.Window().status.loadProgress;
  EXPECT_EQ(progress.maximum, static_cast<std::int64_t>(recording.Data().size()));
  // The 24 is the timestamp frame: 23 characters and its command byte. The frames after it
  // likewise add one for their command byte, and the one from another station counts although it
  // is not decoded.
  EXPECT_EQ(progress.value, static_cast<std::int64_t>(24 + (telemetry.size() + 1) +
                                                      (escaped.size() + 1) + (other.size() + 1)));
  EXPECT_FALSE(progress.visible);
  EXPECT_FALSE(State().presenter.Window().status.busyPointer);
}

// Consecutive FENDs enclose nothing. If such an empty frame were passed on, the frame buffer would
// still hold the previous frame and that one would be decoded a second time.
TEST_F(KissReaderTest, EmptyFrameAfterAFrameDoesNotDecodeItAgain) {
  const Bytes telemetry = Telemetry(1);
  const Bytes beacon = BeaconFrame("MHello\r");
  const std::string path = Write("e.kss", KissRecording()
                                              .Frame(telemetry)
                                              .RawBytes({0xC0, 0xC0, 0xC0})
                                              .Frame(beacon)
                                              .RawBytes({0xC0, 0xC0}));
  session.LoadKiss({path});

  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText() + HexLine(telemetry) + "\r\n");
  EXPECT_EQ(State().decoder.BeaconLog().Text(), ": MHello\r\n");
  // The two FENDs at the end of the file must not reset the frame state either: length and hex
  // text still describe the beacon, the last frame with contents.
  EXPECT_EQ(State().decoder.Frame().Length(), static_cast<int>(beacon.size()) + 1);
  EXPECT_EQ(State().decoder.Frame().HexText(), HexLine(beacon));
}

// KISS allows one FEND to close a frame and open the next. A reader that waited for a fresh
// opening FEND after each closing one would lose the second of the three frames.
TEST_F(KissReaderTest, FramesSharingOneFendAreAllDecoded) {
  Bytes stream{0xC0};
  for (int sequence = 1; sequence <= 3; ++sequence) {
    Bytes frame{0x00};
    const Bytes ax25 = Telemetry(sequence);
    frame.insert(frame.end(), ax25.begin(), ax25.end());
    // The command byte is added before escaping, so the escaped bytes are the complete frame
    // contents. FENDs are added afterwards, because escaping them would take away their meaning as
    // delimiters.
    const Bytes escaped = KissEscape(frame);
    stream.insert(stream.end(), escaped.begin(), escaped.end());
    stream.push_back(0xC0);
  }
  const std::string path = Write("shared.kss", KissRecording().RawBytes(stream));
  session.LoadKiss({path});

  ASSERT_EQ(State().decoder.Records().RecordCount(), 3);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(State().decoder.Records().Record(n).values[6], n);
}

TEST_F(KissReaderTest, FileEndingInsideAFrameYieldsIt) {
  Bytes unterminated{0xC0, 0x00};
  const Bytes ax25 = Telemetry(9);
  // The frame goes in without escaping, which works only as long as Telemetry(9) contains neither
  // C0 nor DB. Without a closing FEND the end of the file has to complete the frame.
  unterminated.insert(unterminated.end(), ax25.begin(), ax25.end());
  const std::string path = Write("cut.kss", KissRecording().RawBytes(unterminated));
  session.LoadKiss({path});

  ASSERT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 9);
}

// ---- The end of a file ------------------------------------------------------------------------

TEST_F(KissReaderTest, EndOfFileRewritesCatalogueAndShowsChannel22AndTheFirstRecord) {
  WriteFile(session.home.File("files.txt"), "stale entry\r\n");
  // Choosing channel 9 first makes the later switch to 22 visible in the option buttons and in the
  // box colours, both of the new channel and of the one left.
  session->ChooseChannel(9);
  const Bytes header = HeaderFragment(0x0A1F, 192, 768, {1, 2, 3, 4, 5, 6, 7, 8}, "img/pic.jpg");
  const std::string path =
      Write("a.kss", KissRecording()
                         .Timestamp("2026-03-14 10:21:00")
                         .Frame(TelemetryFrame().Raw(22, 60).Raw(6, 1).Ax25())
                         .Frame(header)
                         .Timestamp("2026-03-14 10:21:02")
                         .Frame(TelemetryFrame().Raw(22, -80).Raw(6, 2).Ax25()));
  session.LoadKiss({path});

  const WindowModel& window = State().presenter.Window();
  // The stale line is gone because the file is written anew from the catalogue. The entry shows
  // the name without its directory and the total size 768, not the offset 192 of the fragment
  // received.
  EXPECT_EQ(ReadFile(session.home.File("files.txt")), "0A1F | pic.jpg | 768\r\n");
  EXPECT_TRUE(window.record.slider.Enabled());
  EXPECT_EQ(window.record.slider.Maximum(), 2);
  // Reading ends with record 2, but the window goes back to the first. That is why box 6 shows 1
  // and box 22 shows the value of the first telemetry frame further down.
  EXPECT_EQ(window.record.slider.Position(), 1);
  EXPECT_EQ(window.record.counter, "#1 / 2");
  EXPECT_EQ(window.channels.selectedChannel, 22);
  EXPECT_TRUE(window.channels.channelOptions[22]);
  EXPECT_FALSE(window.channels.channelOptions[9]);
  EXPECT_EQ(window.channels.valueBoxColours[22], kChosenValueBox);
  EXPECT_EQ(window.channels.valueBoxColours[9], kOtherValueBox);
  EXPECT_EQ(window.channelChart.caption, "magnetometer x      (nT)");
  // The chart holds converted values: 60 * 0.5 / 10 is 3 and -80 * 0.5 / 10 is -4. The 3 appears
  // again in value box 22 as "3.00".
  EXPECT_EQ(window.channelChart.chart.rows,
            (std::vector<std::optional<double>>{60 * 0.5 / 10, -80 * 0.5 / 10}));
  EXPECT_EQ(window.channelChart.chart.labels, (std::vector<std::string>{"10:21:00", "10:21:02"}));
  EXPECT_EQ(window.channels.valueBoxes[6], "1");
  EXPECT_EQ(window.channels.valueBoxes[22], "3.00");
  EXPECT_EQ(window.record.timeLabel, "2026-03-14 10:21:00");
  EXPECT_EQ(window.record.timeSpanLabel, "time span: 2026-03-14 10:21:00 -> 2026-03-14 10:21:02");
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(KissReaderTest, LoadOfAFileWithoutFramesStillEndsInTheLoadedState) {
  WriteFile(session.home.File("files.txt"), "0A1F | old.bin | 10\r\n");
  const std::string path = Write("noise.kss", KissRecording().RawBytes(BytesOf("no frames here")));
  session.LoadKiss({path});

  const WindowModel& window = State().presenter.Window();
  EXPECT_EQ(State().decoder.Records().RecordCount(), 0);
  EXPECT_EQ(ReadFile(session.home.File("files.txt")), "");
  EXPECT_TRUE(window.record.slider.Enabled());
  // No record: the record view stays as before any load.
  EXPECT_EQ(window.record.counter, "");
  EXPECT_EQ(window.channels.selectedChannel, 22);
  EXPECT_TRUE(window.channels.channelOptions[22]);
  EXPECT_EQ(window.channelChart.caption, "magnetometer x      (nT)");
  EXPECT_EQ(window.channelChart.chart.type, ChartType::kBar);
  EXPECT_TRUE(window.channelChart.chart.rows.empty());
  EXPECT_EQ(window.status.loadProgress.maximum, 14);
  EXPECT_EQ(window.status.loadProgress.value, 0);
  EXPECT_EQ(TextOf(*window.dump.rows), DumpHeadingText());
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].text,
            path +
                " holds no KISS frames; it is neither a KISS capture, a SatNOGS export nor a "
                "Continuum file");
}

// ---- Several files in one command -------------------------------------------------------------

// What the window and the stores hold at one moment.
struct Snapshot {
  explicit Snapshot(const SessionState& state)
      : currentInputFile(state.inputs.currentInputFile),
        recordCount(state.decoder.Records().RecordCount()),
        fileCatalogue(CatalogueLines(state.fragments.Catalogue())),
        fragmentStore(FragmentStoreTexts(state.fragments.Store())),
        channels(state.presenter.Window().channels),
        telemetryDump(state.decoder.Dump().Text()),
        beaconLog(state.decoder.BeaconLog().Text()),
        recordCounter(state.presenter.Window().record.counter) {}

  std::string currentInputFile;
  std::int64_t recordCount;
  std::vector<std::string> fileCatalogue;
  std::vector<std::string> fragmentStore;
  ChannelRows channels;
  std::string telemetryDump;
  std::string beaconLog;
  std::string recordCounter;
};

using PumpedSession = CapturingSession<Snapshot>;

// The paths are passed in reverse, so reading in the given order would swap the records. The pump
// takes a Snapshot when events run, which reveals the state just before each file.
TEST_F(KissReaderTest, TwoFilesAreReadInPathOrderIgnoringCaseWithEventsBeforeEach) {
  const std::string upper = Write(
      "A.kss",
      KissRecording().Timestamp("2026-03-14 10:00:01").Frame(Telemetry(1)).Frame(Telemetry(2)));
  // The recording is kept in a variable, unlike the first one, because its size is needed again
  // for the expected progress maximum.
  KissRecording lowerRecording;
  lowerRecording.Timestamp("2026-03-14 11:00:01")
      .Frame(Telemetry(3))
      .Frame(Telemetry(4))
      .Frame(Telemetry(5));
  const std::string lower = Write("b.kss", lowerRecording);

  PumpedSession pumped;
  pumped.session.LoadKissFiles({lower, upper});
  const SessionState& state = InspectState(pumped.session);

  ASSERT_EQ(state.decoder.Records().RecordCount(), 5);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(state.decoder.Records().Record(n).values[6], n);
  EXPECT_EQ(state.presenter.Window().record.counter, "#1 / 5");
  EXPECT_EQ(state.presenter.Window().record.slider.Maximum(), 5);
  // The span runs from the time of the first record to that of the last, across the two files.
  EXPECT_EQ(state.presenter.Window().record.timeSpanLabel,
            "time span: 2026-03-14 10:00:01 -> 2026-03-14 11:00:01");
  EXPECT_EQ(state.inputs.inputFileList, (std::vector<std::string>{upper, lower}));
  EXPECT_EQ(state.inputs.currentInputFile, lower);
  // The progress runs over the file being read, from 0 for each file.
  EXPECT_EQ(state.presenter.Window().status.loadProgress.maximum,
            static_cast<std::int64_t>(lowerRecording.Data().size()));
  // The timestamp frame gives 19 characters plus the command byte, 20 in all, and each telemetry
  // frame gives 129 bytes plus the command byte. The total is 410 and leaves out the first file.
  EXPECT_EQ(state.presenter.Window().status.loadProgress.value,
            static_cast<std::int64_t>(20 + 3 * 130));

  // Both files are short, so the captures are just the two taken before reading. The counts 0 and
  // 2 show that the current file is already set at that point while none of its frames has been
  // taken.
  ASSERT_EQ(pumped.pump.captures.size(), 2u);
  EXPECT_EQ(pumped.pump.captures[0].currentInputFile, upper);
  EXPECT_EQ(pumped.pump.captures[0].recordCount, 0);
  EXPECT_EQ(pumped.pump.captures[1].currentInputFile, lower);
  EXPECT_EQ(pumped.pump.captures[1].recordCount, 2);
}

TEST_F(KissReaderTest, FileWithoutFramesKeepsTheRecordsOfTheFilesBefore) {
  const std::string first = Write("1.kss", KissRecording().Frame(Telemetry(1)).Frame(Telemetry(2)));
  // A recording without contents writes a file of zero bytes. It must neither clear the records of
  // the file before it nor stop the final steps from showing them.
  const std::string empty = Write("2.kss", KissRecording());
  session.LoadKiss({first, empty});

  EXPECT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().presenter.Window().record.counter, "#1 / 2");
  EXPECT_EQ(State().presenter.Window().channelChart.chart.rows.size(), 2u);
  EXPECT_EQ(State().presenter.Window().channels.selectedChannel, 22);
}

// Stores are emptied per command, not per file. A download split over two recordings therefore
// comes together: two of its fragments are in the first file and the third in the second.
TEST_F(KissReaderTest, FramesOfAnEarlierFileAccumulate) {
  const Bytes firstBeacon = BeaconFrame("MOne\r");
  const auto download = DownloadFrames(0x0B02, "log/boot.txt", Bytes(300, 0x41));
  KissRecording first;
  first.Frame(firstBeacon).Frame(download[0]).Frame(download[1]);
  const std::string a = Write("a.kss", first);
  const std::string b =
      Write("b.kss", KissRecording().Frame(BeaconFrame("MTwo\r")).Frame(download[2]));
  session.LoadKiss({a, b});

  EXPECT_EQ(State().decoder.BeaconLog().Text(), ": MOne\r\n: MTwo\r\n");
  EXPECT_EQ(FragmentStoreTexts(State().fragments.Store()).size(), 3u);
  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()),
            (std::vector<std::string>{"0B02 | boot.txt | 300"}));
}

// ---- Failures ---------------------------------------------------------------------------------

TEST_F(KissReaderTest, MissingFileGivesOneOpenErrorAndTheEndOfFileStepsStillRun) {
  WriteFile(session.home.File("files.txt"), "stale entry\r\n");
  const std::string missing = inputs.File("missing.kss");
  session.LoadKiss({missing});

  ASSERT_EQ(session.messages.shown.size(), 1u);
  const RecordedMessage& box = session.messages.shown[0];
  EXPECT_EQ(box.title, "Open Error");
  EXPECT_EQ(box.icon, MessageIcon::kError);
  EXPECT_EQ(box.text, "The following error with " + missing +
                          " occured: \r\nError # 2\r\nNo such file or directory");
  EXPECT_EQ(OpenErrorText(missing, 2, "No such file or directory"), box.text);

  EXPECT_EQ(ReadFile(session.home.File("files.txt")), "");
  EXPECT_TRUE(State().presenter.Window().record.slider.Enabled());
  EXPECT_EQ(State().presenter.Window().record.counter, "");
  EXPECT_EQ(State().presenter.Window().channels.selectedChannel, 22);
  EXPECT_FALSE(State().presenter.Window().status.loadProgress.visible);
  EXPECT_FALSE(State().presenter.Window().status.busyPointer);
  EXPECT_EQ(State().inputs.currentInputFile, missing);
}

TEST_F(KissReaderTest, MissingFileAfterAGoodOneShowsTheRecordsThatWereRead) {
  const std::string good = Write(
      "a.kss",
      KissRecording().Timestamp("2026-03-14 10:21:00").Frame(Telemetry(11)).Frame(Telemetry(12)));
  const std::string missing = inputs.File("b.kss");
  // The missing file is named first, but sorting puts a.kss ahead of b.kss. The failure thus comes
  // last, and the records already read must outlive it.
  session.LoadKiss({missing, good});

  ASSERT_EQ(session.messages.shown.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the prefix. The system's wording after it is left open.
  EXPECT_EQ(session.messages.shown[0].text.rfind(OpenErrorPrefix(missing), 0), 0u);
  EXPECT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().presenter.Window().record.counter, "#1 / 2");
  EXPECT_EQ(State().presenter.Window().channels.valueBoxes[6], "11");
  EXPECT_EQ(State().presenter.Window().record.timeLabel, "2026-03-14 10:21:00");
}

// An over-long frame is cut but still decoded, and the reader has to find its place again at the
// next FEND so that the frame after it arrives whole.
TEST_F(KissReaderTest, OverLongFrameGivesOneBoxAndItsFirst512BytesAreDecoded) {
  Bytes longTelemetry = Telemetry(21);
  // The padding goes behind the telemetry fields, which fit into the first 129 bytes. Cutting at
  // 512 therefore loses only filler and the record keeps its sequence number 21.
  longTelemetry.resize(700, 0x41);
  const Bytes after = Telemetry(22);
  const std::string path = Write("long.kss", KissRecording().Frame(longTelemetry).Frame(after));

  // Stop at the long frame to look at the frame state it leaves.
  const std::string onlyLong = Write("only-long.kss", KissRecording().Frame(longTelemetry));
  session.LoadKiss({onlyLong});
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].title, "Open Error");
  EXPECT_EQ(session.messages.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(session.messages.shown[0].text.rfind(OpenErrorPrefix(onlyLong), 0), 0u);
  EXPECT_EQ(State().decoder.Frame().Length(), kFrameBufferSize);
  // Of the 512 bytes kept, one is the command byte, which the hex text leaves out. That leaves 511
  // bytes of the frame itself.
  EXPECT_EQ(State().decoder.Frame().HexText(),
            HexLine(Bytes(longTelemetry.begin(), longTelemetry.begin() + kFrameBufferSize - 1)));
  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 21);
  // Progress counts the bytes kept, 512, and not the 701 that the frame had with its command byte.
  EXPECT_EQ(State().presenter.Window().status.loadProgress.value, kFrameBufferSize);

  // Shown messages pile up over the life of the session, so the list is cleared for the next count
  // to cover the second load alone.
  session.messages.shown.clear();
  session.LoadKiss({path});
  EXPECT_EQ(session.messages.shown.size(), 1u);
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(2).values[6], 22);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.value,
            static_cast<std::int64_t>(kFrameBufferSize + after.size() + 1));
}

// ---- The reader alone: frames to a sink, problems as data -------------------------------------

RecordedFrame KissFrame(std::uint8_t command, const Bytes& ax25) {
  Bytes bytes{command};
  bytes.insert(bytes.end(), ax25.begin(), ax25.end());
  return {FrameOrigin::kKiss, bytes, "", false};
}

// Runs the reader without a session. The order of the members matters: they are initialised as
// declared, and the call that fills problems already uses sink and progress. Moving problems up
// would pass objects not yet constructed.
struct ReaderRun {
  explicit ReaderRun(const std::string& path) : problems(ReadKissFile(path, sink, progress)) {}
  RecordingSink sink;
  // The progress recorder gets the sink so that it can note, whenever events run, how many frames
  // have arrived by then.
  RecordingProgress progress{sink};
  ReadProblems problems;
};

// The recording mixes noise, an empty frame, escapes, a foreign station and an unfinished end. The
// expected list has five entries, because noise and the empty frame must not reach the sink.
TEST_F(KissReaderTest, ReaderHandsEveryFrameToTheSinkInOrderFromItsCommandByte) {
  const Bytes telemetry = Telemetry(1);
  const Bytes escaped = BeaconFrame("x\xC0\xDB y\r");
  const Bytes other = WithHeader(Ax25Header("APRS", "DL1ABC"), BeaconFrame("hello\r"));
  KissRecording recording;
  recording
      .RawBytes({0x11, 0xC0, 0xC0})  // noise, then an empty frame
      .Timestamp("2026-03-14 10:21:00.250")
      .Frame(telemetry)
      .Frame(escaped, 0x10)
      .Frame(other)
      .RawBytes({0xC0, 0x00, 0x41});  // the file ends inside a frame
  const ReaderRun run(Write("a.kss", recording));

  // The reader decides nothing: timestamps, other stations and every command byte go to the sink.
  const std::vector<RecordedFrame> expected = {
      KissFrame(kTimestampCommand, BytesOf("2026-03-14 10:21:00.250")), KissFrame(0, telemetry),
      KissFrame(0x10, escaped), KissFrame(0, other), KissFrame(0, {0x41})};
  EXPECT_EQ(run.sink.frames, expected);
  EXPECT_TRUE(run.problems.empty());
  // The maximum is announced exactly once, with the file size, and the first value reported is 0,
  // so a bar left over from an earlier file starts again.
  EXPECT_EQ(run.progress.maximum,
            std::vector<std::int64_t>{static_cast<std::int64_t>(recording.Data().size())});
  // Adding up the expected frames gives the final progress value. Command bytes are part of their
  // byte lists, so nothing has to be added for them.
  std::int64_t total = 0;
  for (const RecordedFrame& frame : expected)
    total += static_cast<std::int64_t>(frame.bytes.size());
  ASSERT_FALSE(run.progress.values.empty());
  EXPECT_EQ(run.progress.values.front(), 0);
  EXPECT_EQ(run.progress.values.back(), total);
  // Showing and hiding the bar is left to the caller. The reader only sets the maximum and the
  // values.
  EXPECT_TRUE(run.progress.visible.empty());
}

TEST_F(KissReaderTest, ReaderLetsEventsRunAfterEachBlockWithItsFramesAlreadyTaken) {
  const Bytes telemetry = Telemetry(7);
  KissRecording recording;
  // 5000 equal frames make a file of more than 650000 bytes, enough for several blocks. The equal
  // size lets the expected progress at any moment be computed from the number of frames alone.
  for (int i = 0; i < 5000; ++i) recording.Frame(telemetry);
  const ReaderRun run(Write("long.kss", recording));

  ASSERT_EQ(run.sink.frames.size(), 5000u);
  const auto frameBytes = static_cast<std::int64_t>(telemetry.size() + 1);
  const RecordingProgress& progress = run.progress;
  ASSERT_FALSE(progress.framesAtPump.empty());
  std::size_t before = 0;
  for (std::size_t i = 0; i < progress.framesAtPump.size(); ++i) {
    // The window is brought up to date with the frames of every block read so far.
    EXPECT_GT(progress.framesAtPump[i], before) << i;
    EXPECT_EQ(progress.valueAtPump[i],
              static_cast<std::int64_t>(progress.framesAtPump[i]) * frameBytes)
        << i;
    before = progress.framesAtPump[i];
  }
  // The last pump comes before the last frame is delivered, so after the loop the caller still has
  // to bring its display up to date.
  EXPECT_LT(before, 5000u);
  EXPECT_EQ(progress.values.back(), 5000 * frameBytes);
}

TEST_F(KissReaderTest, ReaderHandsOnTheFirst512BytesOfEveryOverLongFrameAndReportsThemOnce) {
  Bytes first = Telemetry(1);
  first.resize(700, 0x41);
  Bytes second = BeaconFrame("M");
  second.resize(kFrameBufferSize, 0x42);  // with its command byte one longer than the buffer
  const Bytes fits = Telemetry(2);
  const std::string path =
      Write("long.kss", KissRecording().Frame(first).Frame(fits).Frame(second, 0x10));
  const ReaderRun run(path);

  // Shortens the complete expected frame, command byte included, to 512 bytes, in the same way as
  // the reader is expected to.
  const auto cut = [](std::uint8_t command, const Bytes& ax25) {
    RecordedFrame frame = KissFrame(command, ax25);
    frame.bytes.resize(kFrameBufferSize);
    return frame;
  };
  EXPECT_EQ(run.sink.frames,
            (std::vector<RecordedFrame>{cut(0, first), KissFrame(0, fits), cut(0x10, second)}));
  // Two cut frames give a single problem for the path, carrying the error number EMSGSIZE and a
  // text with the count. The frame of normal length between them is not counted.
  EXPECT_EQ(run.problems, (ReadProblems{{path, IoError{EMSGSIZE,
                                                       "2 frames were longer than 512 bytes; "
                                                       "each kept only its first 512 bytes"}}}));
  // The two cut frames add 512 each and the whole one adds its 129 bytes and the command byte,
  // 1154 in all.
  EXPECT_EQ(run.progress.values.back(), static_cast<std::int64_t>(2 * 512 + fits.size() + 1));
}

// However many frames of a file are too long, the file gives one box; one frame is named alone.
struct OverLongCase {
  // How many over-long frames are written into each of the two files. The same number of normal
  // frames is mixed in.
  int frames;
  const char* text;
};

class KissOverLongFramesTest : public KissReaderTest,
                               public ::testing::WithParamInterface<OverLongCase> {};

// Two files are loaded in one command, so the count must start again for each of them. A count
// carried over would show 3874 instead of 1937 in the second message.
TEST_P(KissOverLongFramesTest, GiveOneBoxPerFileSayingHowManyWereCut) {
  const OverLongCase& c = GetParam();
  Bytes overLong = Telemetry(3);
  // 600 bytes and the command byte give the 601 named in the message for a single frame.
  overLong.resize(600, 0x41);
  KissRecording recording;
  for (int i = 0; i < c.frames; ++i) recording.Frame(overLong).Frame(Telemetry(4));
  const std::string a = Write("a.kss", recording);
  const std::string b = Write("b.kss", recording);
  session.LoadKiss({a, b});

  ASSERT_EQ(session.messages.shown.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // 90 is the value of EMSGSIZE on Linux, so this literal ties the test to that platform, unlike
    // the reader test above, which compares with the constant.
    EXPECT_EQ(session.messages.shown[i].text, OpenErrorPrefix(i == 0 ? a : b) + "90\r\n" + c.text);
  }
  // Two files, with two frames per round of the loop: the cut frames still become records. For
  // 1937 rounds that makes 7748.
  EXPECT_EQ(State().decoder.Records().RecordCount(), 2 * 2 * c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, KissOverLongFramesTest,
    ::testing::Values(OverLongCase{1,
                                   "a frame of 601 bytes is longer than 512 bytes; only its "
                                   "first 512 bytes were kept"},
                      OverLongCase{1937,
                                   "1937 frames were longer than 512 bytes; each kept "
                                   "only its first 512 bytes"}),
    [](const auto& info) { return std::to_string(info.param.frames); });

class KissReaderUnreadableTest : public KissReaderTest,
                                 public ::testing::WithParamInterface<UnreadableCase> {};

// A path that cannot be read comes back as data, not as a message box or an exception. No frame
// reaches the sink and events do not run for it.
TEST_P(KissReaderUnreadableTest, ReturnsOneProblemWithThePathAndTheErrorNumber) {
  const UnreadableCase& c = GetParam();
  const std::string path = c.PathIn(inputs);
  const ReaderRun run(path);
  EXPECT_EQ(run.problems, (ReadProblems{{path, c.Error(), false}}));
  EXPECT_TRUE(run.sink.frames.empty());
  EXPECT_TRUE(run.progress.framesAtPump.empty());
}

// The list of unreadable files is shared, and the name passed in is the one used for the case of a
// missing file.
INSTANTIATE_TEST_SUITE_P(Files, KissReaderUnreadableTest,
                         ::testing::ValuesIn(UnreadableCases("missing.kss")),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The command ------------------------------------------------------------------------------

TEST_F(KissReaderTest, DialogOffersKissFilesWithMultipleSelection) {
  session.dialogs.Choose({Write("a.kss", KissRecording())});
  session->ChooseKissFiles();
  ASSERT_EQ(session.dialogs.asked.size(), 1u);
  EXPECT_EQ(session.dialogs.asked[0].filter,
            "Log Files (*.kss)|*.kss|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_TRUE(session.dialogs.asked[0].multipleSelection);
  EXPECT_EQ(kKissDialogFilter, session.dialogs.asked[0].filter);
}

TEST_F(KissReaderTest, OneChosenFileIsTheWholeInputFileList) {
  const std::string path = Write("one.kss", KissRecording().Frame(Telemetry(1)));
  session.LoadKiss({path});
  EXPECT_EQ(State().inputs.inputFileList, std::vector<std::string>{path});
  EXPECT_EQ(State().inputs.currentInputFile, path);
}

// Byte order would put "/D/c.kss" first, since capital letters sort before small ones. Ignoring
// case it comes last, and "A.kss" precedes "a0.kss" because the dot sorts before the digit.
TEST(LoadCommandsTest, PathsAreSortedIgnoringCase) {
  EXPECT_EQ(SortedIgnoringCase({"/d/b.kss", "/d/A.kss", "/D/c.kss", "/d/a0.kss"}),
            (std::vector<std::string>{"/d/A.kss", "/d/a0.kss", "/d/b.kss", "/D/c.kss"}));
}

TEST(LoadCommandsTest, DumpHeaderIsTheRulerAndALineOfMinusSigns) {
  // The first line end stands at index 234, so the ruler line is 234 characters long. The other
  // tests compare dumps with DumpHeadingText, and the next check ties that text to
  // TelemetryDumpHeading.
  ASSERT_EQ(DumpHeadingText().find("\r\n"), 234u);
  EXPECT_EQ(TelemetryDumpHeading(), DumpHeadingText());
}

class KissDialogClosedTest : public KissReaderTest,
                             public ::testing::WithParamInterface<FileChoice::Outcome> {
 protected:
  // The outcome has to be queued before the command runs, because the command asks the dialog
  // straight away.
  void Close() {
    session.dialogs.Close(GetParam());
    session->ChooseKissFiles();
  }
};

// Closing the dialog without a usable choice must stop the command before its reset phase. A full
// load comes first so that there is something in the stores, the window and the file to lose.
TEST_P(KissDialogClosedTest, ChangesNothingAfterAnEarlierLoad) {
  const auto download = DownloadFrames(0x0A1F, "img/pic.bmp", Bytes(400, 0x42));
  KissRecording recording;
  recording.Timestamp("2026-03-14 10:21:00")
      .Frame(BeaconFrame("MHello\r"))
      .Frame(TelemetryFrame().Raw(6, 1).Raw(34, 10).Raw(36, 5).Ax25())
      .Frame(download[0])
      .Frame(download[1])
      .Frame(TelemetryFrame().Raw(6, 2).Ax25());
  const std::string path = Write("a.kss", recording);
  session.LoadKiss({path});
  // Record 2, channel 9 and the text in files.txt all differ from what a load leaves behind. If
  // the reset or the final steps ran by mistake, at least one of them would change.
  session->MoveRecordSlider(2);
  session->ChooseChannel(9);
  WriteFile(session.home.File("files.txt"), "kept\r\n");
  const std::string before = StateText(State());
  // The earlier load has already run events, so the count is compared with this value and not with
  // 0.
  const long long pumps = session.events.calls;

  Close();

  EXPECT_EQ(StateText(State()), before);
  EXPECT_EQ(State().inputs.inputFileList, std::vector<std::string>{path});
  EXPECT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(FragmentStoreTexts(State().fragments.Store()).size(), 2u);
  EXPECT_EQ(session.events.calls, pumps);
  EXPECT_EQ(ReadFile(session.home.File("files.txt")), "kept\r\n");
  EXPECT_EQ(session.dialogs.asked.size(), 1u);
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_P(KissDialogClosedTest, ChangesNothingAtTheFirstCommandOfARun) {
  const std::string before = StateText(State());
  Close();
  EXPECT_EQ(StateText(State()), before);
  EXPECT_TRUE(State().inputs.inputFileList.empty());
  EXPECT_TRUE(State().decoder.Dump().Empty());
  EXPECT_EQ(session.events.calls, 0);
  EXPECT_FALSE(std::filesystem::exists(session.home.File("files.txt")));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, KissDialogClosedTest, DialogClosings(), DialogClosingName);

TEST_F(KissReaderTest, ResetPhaseEmptiesTheStoresBeforeTheFirstFileIsRead) {
  PumpedSession pumped;
  const auto download = DownloadFrames(0x0A1F, "img/pic.bmp", Bytes(400, 0x42));
  TelemetryFrame values;
  for (int c = 0; c < 40; ++c) values.Raw(c, 10 + c);
  const std::string first = Write("a.kss", KissRecording()
                                               .Timestamp("2026-03-14 10:21:00")
                                               .Frame(BeaconFrame("MHello\r"))
                                               .Frame(download[0])
                                               .Frame(download[1])
                                               .Frame(values.Ax25()));
  pumped.session.LoadKissFiles({first});
  const Snapshot loaded(InspectState(pumped.session));
  for (int c = 0; c < 44; ++c) ASSERT_FALSE(loaded.channels.valueBoxes[c].empty()) << c;

  const std::string second = Write("b.kss", KissRecording().Frame(BeaconFrame("MAgain\r")));
  pumped.session.LoadKissFiles({second});

  ASSERT_EQ(pumped.pump.captures.size(), 2u);
  const Snapshot& reset = pumped.pump.captures[1];
  EXPECT_TRUE(reset.fileCatalogue.empty());
  EXPECT_TRUE(reset.fragmentStore.empty());
  for (int c = 0; c <= 33; ++c) EXPECT_EQ(reset.channels.valueBoxes[c], "") << c;
  for (int c = 34; c <= 44; ++c) {
    EXPECT_EQ(reset.channels.valueBoxes[c], loaded.channels.valueBoxes[c]) << c;
  }
  EXPECT_EQ(reset.recordCount, 0);
  EXPECT_EQ(reset.telemetryDump, DumpHeadingText());
  EXPECT_EQ(reset.beaconLog, loaded.beaconLog);
  EXPECT_EQ(reset.recordCounter, loaded.recordCounter);
  EXPECT_EQ(reset.channels.nameLabels[0], "uptime             ");
  EXPECT_EQ(reset.channels.unitLabels[0], "s");

  // A load without telemetry leaves exactly the two heading lines in the dump and shows no record,
  // not the values the earlier load left in slot 1.
  const SessionState& after = InspectState(pumped.session);
  EXPECT_EQ(after.decoder.Dump().Text(), DumpHeadingText());
  EXPECT_EQ(after.decoder.Records().RecordCount(), 0);
  for (int c = 0; c < kRecordValueCount; ++c) {
    EXPECT_EQ(after.presenter.Window().channels.valueBoxes[c], "") << c;
  }
  // Each file starts without a time: the beacon of the second load does not carry the first's.
  EXPECT_EQ(after.decoder.BeaconLog().Text(), "2026-03-14 10:21:00: MHello\r\n: MAgain\r\n");
}

// The beacon between the two telemetry frames leaves no line in the dump, not even an empty one.
TEST_F(KissReaderTest, DumpHoldsOneLinePerTelemetryFrameBelowTheHeading) {
  const Bytes first = Telemetry(1);
  const Bytes second = Telemetry(2);
  const std::string path =
      Write("d.kss", KissRecording().Frame(first).Frame(BeaconFrame("Mx\r")).Frame(second));
  session.LoadKiss({path});
  EXPECT_EQ(State().decoder.Dump().Text(),
            DumpHeadingText() + HexLine(first) + "\r\n" + HexLine(second) + "\r\n");
}

// The frame buffer is not cleared between frames, nor between commands. A shorter frame overwrites
// only its own length, and decoding reads whatever lies beyond it.
TEST_F(KissReaderTest, BytesOfALongerFrameOfAnEarlierLoadStayInTheFrameBuffer) {
  const Bytes full = TelemetryFrame().Raw(0, 5).Raw(38, 1234).Raw(39, 77).Ax25();
  session.LoadKiss({Write("a.kss", KissRecording().Frame(full))});
  ASSERT_EQ(State().decoder.Records().RecordCount(), 1);

  // A telemetry frame cut after FrameBuffer index 41: every field from channel 5 on lies beyond it.
  const Bytes shortFrame = TelemetryFrame().Raw(0, 6).Ax25();
  // 40 bytes and the command byte fill buffer indexes 1 to 41. Channel 0 lies within them and
  // becomes 6, while channels 38 and 39 still come from the first file.
  const Bytes cut(shortFrame.begin(), shortFrame.begin() + 40);
  session.LoadKiss({Write("b.kss", KissRecording().Frame(cut))});

  ASSERT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().decoder.Frame().Length(), 41);
  EXPECT_EQ(State().decoder.Frame().HexText(), HexLine(cut));
  const TelemetryRecord& record = State().decoder.Records().Record(1);
  EXPECT_EQ(record.values[0], 6);
  EXPECT_EQ(record.values[38], 1234);
  EXPECT_EQ(record.values[39], 77);
  // Index 130 is the last place of a full telemetry frame, 129 bytes after the command byte. The
  // 77 of channel 39 is still there although the second frame ended at 41.
  EXPECT_EQ(State().decoder.Frame().Buffer()[130], 77);
}

// Random recordings: noise, FENDs, escapes, long runs and frames of the satellite with random
// contents.
Bytes RandomRecording(std::mt19937& random) {
  Bytes data;
  // Between 0 and 39 segments, so an empty file can occur as well.
  const int segments = static_cast<int>(random() % 40);
  for (int s = 0; s < segments; ++s) {
    // Four of the six outcomes give noise, a FEND, an escape byte or a run of one value. The
    // remaining two fall to the default, so about a third of the segments are satellite frames.
    switch (random() % 6) {
      case 0:
        for (unsigned n = random() % 50; n > 0; --n)
          data.push_back(static_cast<std::uint8_t>(random()));
        break;
      case 1:
        data.push_back(0xC0);
        break;
      case 2:
        data.push_back(0xDB);
        break;
      case 3:
        // A run of up to 1199 equal bytes can push an open frame past the 512-byte buffer. If the
        // value happens to be C0, it is a row of empty frames instead.
        data.insert(data.end(), random() % 1200, static_cast<std::uint8_t>(random()));
        break;
      default: {
        Bytes frame{static_cast<std::uint8_t>(random() % 12)};
        const Bytes header = SatelliteHeader();
        frame.insert(frame.end(), header.begin(), header.end());
        static constexpr std::uint8_t kKinds[][3] = {
            {0xFF, 0xFF, 0xF0}, {0xFF, 0xFF, 0xE0}, {0x3A, 0x45, 0x4D}, {0x00, 0x00, 0x00}};
        const auto& kind = kKinds[random() % 4];
        frame.insert(frame.end(), kind, kind + 3);
        for (unsigned n = random() % 200; n > 0; --n)
          frame.push_back(static_cast<std::uint8_t>(random()));
        // Cuts the frame at a random length from 0 to its full size, so it may end inside the
        // header or have no command byte at all. The + 1 keeps the uncut length possible.
        frame.resize(random() % (frame.size() + 1));
        data.push_back(0xC0);
        const Bytes escaped = KissEscape(frame);
        data.insert(data.end(), escaped.begin(), escaped.end());
        // About one frame in four is left without a closing FEND, so the segments that follow run
        // into it until another FEND or the end of the file.
        if (random() % 4 != 0) data.push_back(0xC0);
      }
    }
  }
  return data;
}

TEST_F(KissReaderTest, RandomBytesNeverBreakTheReader) {
  std::mt19937 random(1773483660);
  for (int round = 0; round < 60; ++round) {
    const Bytes data = RandomRecording(random);
    const std::string path =
        Write("random" + std::to_string(round) + ".kss", KissRecording().RawBytes(data));
    session.messages.shown.clear();
    session.LoadKiss({path});

    const SessionState& state = State();
    // An open error, or a word on what the file looks like when it gave no frame.
    for (const auto& box : session.messages.shown) {
      if (box.title == "Open Error") {
        EXPECT_EQ(box.text.rfind(OpenErrorPrefix(path), 0), 0u);
      } else {
        EXPECT_EQ(box.title, kApplicationTitle);
        EXPECT_EQ(box.text.rfind(path + " holds no KISS frames; ", 0), 0u) << box.text;
      }
    }
    EXPECT_GE(state.decoder.Frame().Length(), 0);
    EXPECT_LE(state.decoder.Frame().Length(), kFrameBufferSize);
    if (state.decoder.Frame().Length() >= 1) {
      EXPECT_EQ(state.decoder.Frame().HexText().size(),
                static_cast<std::size_t>(3 * (state.decoder.Frame().Length() - 1) + 1));
    }
    EXPECT_EQ(state.presenter.Window().status.loadProgress.maximum,
              static_cast<std::int64_t>(data.size()));
    EXPECT_EQ(CountOf(state.decoder.Dump().Text(), "\r\n"),
              2 + state.decoder.Records().RecordCount());
    const std::int64_t records = state.decoder.Records().RecordCount();
    EXPECT_EQ(state.presenter.Window().record.counter,
              records == 0 ? "" : "#1 / " + std::to_string(records));
    EXPECT_EQ(state.presenter.Window().channels.selectedChannel, 22);
  }
}

}  // namespace
}  // namespace morvik::testing
