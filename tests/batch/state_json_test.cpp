// The window state as JSON: 8-bit texts as the Unicode characters of the same values, numbers
// that read back as the same double, and the shape of every part the record view shows.
#include "batch/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_intake.h"
#include "batch/batch_state.h"
#include "batch/json_writer.h"
#include "decoding/frame_decoder.h"
#include "support/frame_builder.h"

namespace morvik::batch {
namespace {

using nlohmann::json;
using testing::BeaconFrame;
using testing::Bytes;
using testing::BytesOf;
using testing::FragmentFrame;
using testing::HeaderFragment;
using testing::TelemetryFrame;

// The code points of a UTF-8 text.
std::vector<std::uint32_t> CodePoints(const std::string& utf8) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the number of continuation bytes that follow, and the shift below trims
    // the mask to the payload bits of that lead. For C3 A9, extra is 1, the lead leaves 0xC3 &
    // 0x1F = 3, and 3 << 6 | 0x29 gives 0xE9. The text must be well-formed UTF-8, since neither
    // the marks of the continuation bytes nor the remaining length are looked at.
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    std::uint32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      point =
          (point << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return points;
}

// Compares the bytes of the two doubles instead of using ==, so 0.0 and -0.0 count as different
// and a lost last bit shows.
bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Goes through the written text on purpose: the state is dumped with an indent of one and parsed
// again, so the tests see what a reader of the JSON would get, including escapes and number
// formatting.
json Reparsed(const SessionState& state, const std::vector<ShownMessage>& messages = {}) {
  return json::parse(testing::StateJson(state, messages).dump(1));
}

// An 8-bit text and the UTF-8 bytes expected for it.
struct Utf8Case {
  std::string latin1;
  std::string utf8;
};

class Utf8FromLatin1Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8FromLatin1Test, EveryByteBecomesTheCharacterOfTheSameValue) {
  EXPECT_EQ(Utf8FromLatin1(GetParam().latin1), GetParam().utf8);
}

// The single bytes sit on both sides of the places where the encoding changes: 7F stays one byte,
// 80 becomes C2 80, BF is the last with lead C2 and C0 the first with lead C3. The text with a NUL
// needs its length of 3, or it would end after the a. The last literals are split before the e,
// which would otherwise be read as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8FromLatin1Test,
    ::testing::Values(Utf8Case{"", ""}, Utf8Case{"QX9ZZ", "QX9ZZ"}, Utf8Case{"\r\n", "\r\n"},
                      Utf8Case{std::string("a\0b", 3), std::string("a\0b", 3)},
                      Utf8Case{"\x7F", "\x7F"}, Utf8Case{"\x80", "\xC2\x80"},
                      Utf8Case{"\xBF", "\xC2\xBF"}, Utf8Case{"\xC0", "\xC3\x80"},
                      Utf8Case{"\xE9", "\xC3\xA9"}, Utf8Case{"\xFC", "\xC3\xBC"},
                      Utf8Case{"\xFF", "\xC3\xBF"},
                      Utf8Case{"Gr\xFC\xDF"
                               "e",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e"}));

// Feeds a KISS frame (command byte first) to the session as a load would.
void TakeKiss(SessionState& state, std::uint8_t command, const Bytes& ax25) {
  Bytes frame{command};
  frame.insert(frame.end(), ax25.begin(), ax25.end());
  // A KISS frame has no time of its own, so that member stays empty; the record or beacon line
  // takes the time of the last timestamp frame. The intake is made anew for each call, and what
  // must last between calls lives in the decoder and fragments of the state.
  FrameIntake(state.decoder, state.fragments).TakeFrame({FrameOrigin::kKiss, frame, {}, false});
}

// The counterpart for SatNOGS: no command byte in front of the frame, and the time comes with it.
// The final false marks the line as not rejected.
void TakeSatnogs(SessionState& state, std::string_view time, const Bytes& ax25) {
  FrameIntake(state.decoder, state.fragments).TakeFrame({FrameOrigin::kSatnogs, ax25, time, false});
}

// Gets the 256 byte values into the beacon log in spite of what a beacon line drops. The first
// time carries 0 to 18, the beacon text 20 to 255, and the second time carries 19, which the text
// would lose.
TEST(StateJsonTest, AllByteValuesReadBackAsTheirOwnCodePoints) {
  std::string bytes;
  // The counter is an int because an 8-bit one would wrap after 255 and the loop would not end.
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  SessionState state(ProgramPaths{"home"}, '.');
  // A beacon line keeps its time as it came and the bytes of its text from 20 on.
  TakeKiss(state, kTimestampCommand, BytesOf(bytes.substr(0, 19)));
  // The final \r is a sacrifice: a beacon line leaves out the last byte of its frame, which would
  // otherwise be the value 255.
  TakeKiss(state, 0, BeaconFrame("M" + bytes.substr(20) + "\r"));
  // This time holds the values 19 to 37. It is also the last one taken, so it is what
  // CurrentTimestamp is compared with below.
  TakeKiss(state, kTimestampCommand, BytesOf(bytes.substr(19, 19)));
  TakeKiss(state, 0, BeaconFrame("M\r"));
  state.inputs.currentInputFile = bytes;

  const json parsed = Reparsed(state);
  const std::string beaconLog = state.decoder.BeaconLog().Text();
  // Checks the premise of the test first: if a value were missing from the log, the comparison
  // below would pass without having covered it.
  for (int value = 0; value < 256; ++value) {
    ASSERT_NE(beaconLog.find(static_cast<char>(value)), std::string::npos) << value;
  }
  for (const auto& [key, text] : {std::pair<const char*, std::string>{"BeaconLog", beaconLog},
                                  {"CurrentInputFile", bytes},
                                  {"CurrentTimestamp", bytes.substr(19, 19)}}) {
    const auto points = CodePoints(parsed[key].get<std::string>());
    // An assertion that stops the test, because the loop below indexes the code points by the
    // position in the 8-bit text. Equal sizes also show that one byte became exactly one
    // character.
    ASSERT_EQ(points.size(), text.size()) << key;
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(points[i], static_cast<unsigned char>(text[i])) << key << " " << i;
    }
  }
}

// Doubles that a writer with too few digits would change: fractions without an exact binary form,
// results of the channel scalings and of the heading formula, and the smallest and largest
// magnitudes. The list is built once and handed out by reference, so the writing and the comparing
// loop see the same values.
const std::vector<double>& AwkwardDoubles() {
  static const std::vector<double> awkward = {0.1,
                                              1.0 / 3.0,
                                              8.119999999999999,
                                              67 * 0.005237,
                                              12345 * (256.0 / 6300.0) / 65536,
                                              90 - (std::atan(0.3) * 180) / 3.14159265242,
                                              std::sqrt(2.0),
                                              4294967295.0,
                                              -32768 / 16384.0,
                                              1e-300,
                                              std::numeric_limits<double>::denorm_min(),
                                              std::numeric_limits<double>::max(),
                                              -std::numeric_limits<double>::max(),
                                              0.0};
  return awkward;
}

TEST(StateJsonTest, WrittenNumbersReadBackAsTheSameDouble) {
  std::stringstream text;
  JsonWriter writer(text);
  writer.BeginArray();
  for (const double value : AwkwardDoubles()) writer.Number(value);
  writer.Integer(std::numeric_limits<std::int64_t>::max());
  writer.Integer(std::numeric_limits<std::int64_t>::min());
  // The shift binds before the |, so this is 2^53 + 1 = 9007199254740993. A double cannot hold it,
  // and a writer that went through one would give 9007199254740992.
  writer.Integer(std::int64_t{1} << 53 | 1);
  writer.EndArray();

  const json parsed = json::parse(text);
  // The three extra elements are the integers written after the doubles.
  ASSERT_EQ(parsed.size(), AwkwardDoubles().size() + 3);
  for (std::size_t i = 0; i < AwkwardDoubles().size(); ++i) {
    EXPECT_TRUE(SameDouble(parsed[i].get<double>(), AwkwardDoubles()[i])) << i;
  }
  const std::size_t n = AwkwardDoubles().size();
  EXPECT_EQ(parsed[n].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(parsed[n + 1].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(parsed[n + 2].get<std::int64_t>(), std::int64_t{1} << 53 | 1);
}

TEST(StateJsonTest, RecordValuesHeadingAndChartRowsReadBackAsTheSameDouble) {
  SessionState state(ProgramPaths{"home"}, '.');
  // A fixed seed: the engine's sequence is set by the C++ standard, so a failure comes back with
  // the same frames on the next run.
  std::mt19937 random(20260314);
  const Bytes telemetry = TelemetryFrame().Ax25();
  for (int n = 0; n < 20; ++n) {
    // Random field bytes: every channel's scaling meets values of every size and sign.
    Bytes frame = telemetry;
    // Field indices count in FrameBuffer, where a byte lies two places above its offset in the
    // AX.25 frame. The bytes before the first field keep the header and the marker, without which
    // the frame would no longer become a record.
    for (std::size_t i = kFirstFieldIndex - 2; i < frame.size(); ++i) {
      frame[i] = static_cast<std::uint8_t>(random());
    }
    TakeSatnogs(state, "2026-03-14 10:21:00 UTC", frame);
  }
  state.presenter.EndKissFile(state.decoder.Records());
  const RecordStore& records = state.decoder.Records();
  ASSERT_EQ(records.RecordCount(), 20);

  const json parsed = Reparsed(state);
  // Records are numbered from 1 and the JSON array from 0, hence the n - 1.
  for (std::int64_t n = 1; n <= records.RecordCount(); ++n) {
    const json& values = parsed["Records"][static_cast<std::size_t>(n - 1)]["Values"];
    // A record has 44 values: the 40 read from the frame and the four after them, among them field
    // strength and heading. The window has 45 channel rows, one more than that.
    ASSERT_EQ(values.size(), 44u);
    const TelemetryRecord record = records.Record(n);
    for (std::size_t c = 0; c < values.size(); ++c) {
      EXPECT_TRUE(SameDouble(values[c].get<double>(), record.values[c])) << n << " " << c;
    }
  }
  EXPECT_TRUE(SameDouble(parsed["LastHeading"].get<double>(), state.decoder.LastHeading()));
  const auto& rows = state.presenter.Window().channelChart.chart.rows;
  ASSERT_EQ(parsed["ChannelChart"]["Rows"].size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A chart row may be without a value, and value() would throw on such a row. Here each record
    // brings a sample of the selected channel.
    EXPECT_TRUE(SameDouble(parsed["ChannelChart"]["Rows"][i].get<double>(), rows[i].value())) << i;
  }
}

TEST(StateJsonTest, RecordsAreSlotsOneToRecordCount) {
  SessionState state(ProgramPaths{"home"}, '.');
  for (int i = 1; i <= 3; ++i) {
    TakeSatnogs(state, "t" + std::to_string(i), TelemetryFrame().Raw(6, i).Ax25());
  }
  // Sets the count back without wiping the slots, so the next frame overwrites slot 1 while slots
  // 2 and 3 still hold the values 2 and 3.
  state.decoder.ForgetRecords();
  TakeSatnogs(state, "2026-03-14 10:21:00", TelemetryFrame().Raw(6, 42).Ax25());
  // The slots above RecordCount keep the earlier records; the state leaves them out.
  ASSERT_EQ(state.decoder.Records().Record(2).values[6], 2);

  const json parsed = Reparsed(state);
  EXPECT_EQ(parsed["RecordCount"], 1);
  ASSERT_EQ(parsed["Records"].size(), 1u);
  EXPECT_EQ(parsed["Records"][0]["Timestamp"], "2026-03-14 10:21:00");
  ASSERT_EQ(parsed["Records"][0]["Values"].size(), 44u);
  EXPECT_EQ(parsed["Records"][0]["Values"][6], 42.0);
}

TEST(StateJsonTest, ChannelRowsAreArraysOf45WithUpperCaseColours) {
  // The decimal comma is chosen here so that the value box below shows which sign the number text
  // uses.
  SessionState state(ProgramPaths{"home"}, ',');
  state.presenter.ShowStartUp(state.settings);
  json parsed = Reparsed(state);
  for (const char* key :
       {"NameLabels", "UnitLabels", "ValueBoxes", "ValueBoxColours", "ChannelOptions"}) {
    EXPECT_EQ(parsed[key].size(), 45u) << key;
  }
  // The blanks belong to the label: names are padded to 19 characters, and the JSON must not trim
  // them.
  EXPECT_EQ(parsed["NameLabels"][0], "uptime             ");
  EXPECT_EQ(parsed["UnitLabels"][25], "deg/s");
  EXPECT_EQ(parsed["ValueBoxColours"][0], "#F0F0F0");
  // Before a load channel 5 is the marked option; after the load further down it is channel 22, so
  // both states of an option are seen.
  EXPECT_EQ(parsed["ChannelOptions"][5], true);
  EXPECT_EQ(parsed["ChannelOptions"][22], false);

  TakeSatnogs(state, "2026-03-14 10:21:00", TelemetryFrame().Raw(9, 8120).Ax25());
  state.presenter.EndKissFile(state.decoder.Records());
  parsed = Reparsed(state);
  // Channel 9 is the raw value divided by 1000, so 8120 gives 8.12, written with the comma of this
  // session.
  EXPECT_EQ(parsed["ValueBoxes"][9], "8,12");
  // Three colours tell the boxes apart: the selected channel, an ordinary channel with a value,
  // and row 44, which has no place among the 44 record values and keeps its start colour.
  EXPECT_EQ(parsed["ValueBoxColours"][22], "#FFFFC0");
  EXPECT_EQ(parsed["ValueBoxColours"][21], "#FFFFFF");
  EXPECT_EQ(parsed["ValueBoxColours"][44], "#F0F0F0");
  EXPECT_EQ(parsed["ChannelOptions"][5], false);
  EXPECT_EQ(parsed["ChannelOptions"][22], true);
  EXPECT_EQ(parsed["SelectedChannel"], 22);
  EXPECT_EQ(parsed["ChannelChartCaption"], "magnetometer x      (nT)");
}

TEST(StateJsonTest, SliderProgressAndCharts) {
  SessionState state(ProgramPaths{"home"}, '.');
  const RecordStore& records = state.decoder.Records();
  // Channel 22 scales by 0.5 / 10, so these become the rows 1.5, 0, -2, 0.5 and 1 in the chart
  // below.
  const std::int64_t raw[] = {30, 0, -40, 10, 20};
  for (int i = 0; i < 5; ++i) {
    TakeSatnogs(state, "2026-03-14 10:21:0" + std::to_string(i),
                TelemetryFrame().Raw(22, raw[i]).Ax25());
  }
  state.presenter.EndKissFile(records);
  state.presenter.MoveRecordSlider(4, records);
  state.presenter.ShowChannelAsBars(false, records);
  // Beyond 32 bits, as the bytes of a year of recordings are.
  state.presenter.SetProgressVisible(true);
  state.presenter.SetProgressMaximum(5000000000);
  // This is 2^32 + 1: cut to 32 bits it would read 1, so a narrowing anywhere on the way to the
  // JSON would show.
  state.presenter.SetProgressValue(4294967297);
  // Record mode: a record without a sample of its time is a row without a value.
  state.signalSamples.Merge("2026-03-14 10:21:03", "-90.5", state.numberFormat);
  state.presenter.ShowSignalOfCompletePass(false, state.signalSamples, records);

  const json parsed = Reparsed(state);
  EXPECT_EQ(parsed["RecordSlider"],
            json::parse(R"({"Position": 4, "Maximum": 5, "Enabled": true})"));
  EXPECT_EQ(parsed["LoadProgress"],
            json::parse(R"({"Visible": true, "Maximum": 5000000000, "Value": 4294967297})"));
  // The channel chart labels its rows with seconds, unlike the signal chart below, which stops at
  // the minutes. The type is line because the bars were switched off above.
  EXPECT_EQ(parsed["ChannelChart"], json::parse(R"({"Type": "line", "PenWidth": 30, "Legend": "",
                            "Rows": [1.5, 0.0, -2.0, 0.5, 1.0],
                            "Labels": ["10:21:00", "10:21:01", "10:21:02", "10:21:03", "10:21:04"],
                            "LabelSpacing": 0})"));
  // The sample merged above has the time of the fourth record, so its level stands in the fourth
  // row. The others are null, not 0, which would pass for a measured level.
  EXPECT_EQ(parsed["SignalChart"], json::parse(R"({"Type": "bar", "PenWidth": 1, "Legend": "RF",
                            "Rows": [null, null, null, -90.5, null],
                            "Labels": ["10:21", "10:21", "10:21", "10:21", "10:21"],
                            "LabelSpacing": 0})"));
  // The first two boxes were switched off by the calls above; the third was not touched and is
  // still on.
  EXPECT_EQ(parsed["ChannelBarBox"], false);
  EXPECT_EQ(parsed["CompletePassBox"], false);
  EXPECT_EQ(parsed["SignalBarBox"], true);
}

TEST(StateJsonTest, MessagesKeepTitleTextAndIcon) {
  SessionState state(ProgramPaths{"home"}, '.');
  const std::vector<ShownMessage> messages = {
      {"Open Error", "The following error with /x/\xE9.kss occured: \r\nError # 2\r\nNo such file",
       MessageIcon::kError},
      {"Morvik-1 telemetry decoder", "Es wurden zu viele Dateien ausgew\xE4hlt!",
       MessageIcon::kNone},
      {"Info", "done", MessageIcon::kInformation}};
  const json parsed = Reparsed(state, messages);
  ASSERT_EQ(parsed["Messages"].size(), 3u);
  EXPECT_EQ(parsed["Messages"][0], json::parse(R"({"Title": "Open Error",
                            "Text": "The following error with /x/\u00e9.kss occured: \r\nError # 2\r\nNo such file",
                            "Icon": "error"})"));
  EXPECT_EQ(parsed["Messages"][1]["Text"], "Es wurden zu viele Dateien ausgew\xC3\xA4hlt!");
  EXPECT_EQ(parsed["Messages"][1]["Icon"], "none");
  EXPECT_EQ(parsed["Messages"][2]["Icon"], "information");
}

TEST(StateJsonTest, FragmentListsAndInputFilesInListOrder) {
  SessionState state(ProgramPaths{"home"}, '.');
  // Fragments in order of arrival, the catalogue in order of file IDs.
  const std::vector<Bytes> frames = {
      HeaderFragment(0x0B02, 192, 300, {1, 2, 3, 4, 5, 6, 7, 8}, "log/boot.txt"),
      FragmentFrame(0x0B02, 1, BytesOf("second")),
      HeaderFragment(0x0A1F, 192, 768, {8, 7, 6, 5, 4, 3, 2, 1}, "img/pic.jpg"),
      FragmentFrame(0x0B02, 0, BytesOf("first"))};
  for (const Bytes& frame : frames) TakeSatnogs(state, "2026-03-14 10:21:00", frame);
  // Neither sorted nor in the order of letters without case, so a list that was sorted on the way
  // out would fail below.
  state.inputs.inputFileList = {"/d/b.kss", "/d/A.kss"};

  const json parsed = Reparsed(state);
  json fragmentStore = json::array();
  // Header and data fragments alike are expected in the store, as the hex text of the whole frame.
  for (const Bytes& frame : frames) fragmentStore.push_back(testing::HexText(frame));
  EXPECT_EQ(parsed["FragmentStore"], fragmentStore);
  // A catalogue line has the ID in four hex digits, the file name without its directory, and the
  // size given in the header fragment.
  EXPECT_EQ(parsed["FileCatalogue"],
            json::parse(R"(["0A1F | pic.jpg | 768", "0B02 | boot.txt | 300"])"));
  EXPECT_EQ(parsed["InputFileList"], json::parse(R"(["/d/b.kss", "/d/A.kss"])"));
  // Lists with nothing in them are still present as empty arrays, so a reader need not handle
  // null.
  EXPECT_EQ(parsed["FileFragments"], json::array());
  EXPECT_EQ(parsed["Messages"], json::array());
}

}  // namespace
}  // namespace morvik::batch
