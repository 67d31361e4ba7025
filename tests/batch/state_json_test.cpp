// The window state as JSON: 8-bit texts as the Unicode characters of the same values, numbers
// that read back as the same double, and the shape of every part the record view shows.
#include "batch/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "view/record_view.h"

namespace morvik::batch {
namespace {

using nlohmann::json;

// The code points of a UTF-8 text.
std::vector<std::uint32_t> CodePoints(const std::string& utf8) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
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

bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

json Reparsed(const SessionState& state, const std::vector<ShownMessage>& messages = {}) {
  return json::parse(StateJson(state, messages).dump(1));
}

struct Utf8Case {
  std::string latin1;
  std::string utf8;
};

class Utf8FromLatin1Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8FromLatin1Test, EveryByteBecomesTheCharacterOfTheSameValue) {
  EXPECT_EQ(Utf8FromLatin1(GetParam().latin1), GetParam().utf8);
}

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

TEST(StateJsonTest, AllByteValuesReadBackAsTheirOwnCodePoints) {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  SessionState state;
  state.window.beaconLog += bytes;
  state.inputs.currentInputFile = bytes;

  const json parsed = Reparsed(state);
  for (const char* key : {"BeaconLog", "CurrentInputFile"}) {
    const auto points = CodePoints(parsed[key].get<std::string>());
    ASSERT_EQ(points.size(), 256u) << key;
    for (std::uint32_t value = 0; value < 256; ++value) EXPECT_EQ(points[value], value) << key;
  }
}

TEST(StateJsonTest, NumbersReadBackAsTheSameDouble) {
  const std::vector<double> awkward = {0.1,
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
                                       0.0};
  SessionState state;
  TelemetryRecord& record = state.records.AppendSlot();
  for (std::size_t i = 0; i < awkward.size(); ++i) record.values[i] = awkward[i];
  state.window.channelChart.rows.assign(awkward.begin(), awkward.end());

  const json parsed = Reparsed(state);
  const json& values = parsed["Records"][0]["Values"];
  const json& rows = parsed["ChannelChart"]["Rows"];
  for (std::size_t i = 0; i < awkward.size(); ++i) {
    EXPECT_TRUE(SameDouble(values[i].get<double>(), awkward[i])) << i;
    EXPECT_TRUE(SameDouble(rows[i].get<double>(), awkward[i])) << i;
  }
}

TEST(StateJsonTest, RecordsAreSlotsOneToRecordCount) {
  SessionState state;
  for (int i = 1; i <= 3; ++i) {
    TelemetryRecord& record = state.records.AppendSlot();
    record.timestamp.Assign("t" + std::to_string(i));
    record.values[6] = i;
  }
  state.records.Forget();
  TelemetryRecord& record = state.records.AppendSlot();
  record.timestamp.Assign("2026-03-14 10:21:00");
  record.values[6] = 42;

  const json parsed = Reparsed(state);
  EXPECT_EQ(parsed["RecordCount"], 1);
  ASSERT_EQ(parsed["Records"].size(), 1u);
  EXPECT_EQ(parsed["Records"][0]["Timestamp"], "2026-03-14 10:21:00");
  ASSERT_EQ(parsed["Records"][0]["Values"].size(), 44u);
  EXPECT_EQ(parsed["Records"][0]["Values"][6], 42.0);
}

TEST(StateJsonTest, ChannelRowsAreArraysOf45WithUpperCaseColours) {
  SessionState state;
  InitChannelLabels(state.window.channels);
  state.window.channels.valueBoxes[9] = "8,12";
  json parsed = Reparsed(state);
  for (const char* key :
       {"NameLabels", "UnitLabels", "ValueBoxes", "ValueBoxColours", "ChannelOptions"}) {
    EXPECT_EQ(parsed[key].size(), 45u) << key;
  }
  EXPECT_EQ(parsed["NameLabels"][0], "uptime             ");
  EXPECT_EQ(parsed["UnitLabels"][25], "deg/s");
  EXPECT_EQ(parsed["ValueBoxes"][9], "8,12");
  EXPECT_EQ(parsed["ValueBoxColours"][0], "#F0F0F0");
  EXPECT_EQ(parsed["ChannelOptions"][5], true);
  EXPECT_EQ(parsed["ChannelOptions"][22], false);

  SelectChannel(22, state.records, state.window);
  parsed = Reparsed(state);
  EXPECT_EQ(parsed["ValueBoxColours"][22], "#FFFFC0");
  EXPECT_EQ(parsed["ValueBoxColours"][21], "#FFFFFF");
  EXPECT_EQ(parsed["ValueBoxColours"][44], "#F0F0F0");
  EXPECT_EQ(parsed["SelectedChannel"], 22);
  EXPECT_EQ(parsed["ChannelChartCaption"], "magnetometer x      (nT)");
}

TEST(StateJsonTest, SliderProgressAndChart) {
  SessionState state;
  state.window.recordSlider.SetMaximum(70000);
  state.window.recordSlider.MoveTo(65537);
  state.window.recordSlider.SetEnabled(true);
  state.window.loadProgress = {true, 58868, 41000};
  ChartModel& chart = state.window.channelChart;
  chart.type = ChartType::kLine;
  chart.penWidth = 30;
  chart.rows = {1.5, std::nullopt, -2.0};
  chart.labels = {"10:21:00", "2", "10:21:04"};
  chart.labelSpacing = 4;

  const json parsed = Reparsed(state);
  EXPECT_EQ(parsed["RecordSlider"],
            json::parse(R"({"Position": 65537, "Maximum": 70000, "Enabled": true})"));
  EXPECT_EQ(parsed["LoadProgress"],
            json::parse(R"({"Visible": true, "Maximum": 58868, "Value": 41000})"));
  EXPECT_EQ(parsed["ChannelChart"], json::parse(R"({"Type": "line", "PenWidth": 30, "Legend": "",
                            "Rows": [1.5, null, -2.0], "Labels": ["10:21:00", "2", "10:21:04"],
                            "LabelSpacing": 4})"));
  EXPECT_EQ(parsed["ChannelBarBox"], true);
}

TEST(StateJsonTest, MessagesKeepTitleTextAndIcon) {
  SessionState state;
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
  SessionState state;
  state.fragments.fragmentStore = {"86A2", "0B02"};
  state.inputs.inputFileList = {"/d/A.kss", "/d/b.kss"};
  const json parsed = Reparsed(state);
  EXPECT_EQ(parsed["FragmentStore"], json::parse(R"(["86A2", "0B02"])"));
  EXPECT_EQ(parsed["InputFileList"], json::parse(R"(["/d/A.kss", "/d/b.kss"])"));
  EXPECT_EQ(parsed["FileCatalogue"], json::array());
  EXPECT_EQ(parsed["Messages"], json::array());
}

}  // namespace
}  // namespace morvik::batch
