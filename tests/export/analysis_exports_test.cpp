// The analysis exports beside the input: "<name>_data.csv" and "<name>.json", every channel at
// full precision.
#include "export/analysis_exports.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include "decoding/timestamp_frame.h"
#include "support/record_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// The lines of a text whose lines end in CR LF.
std::vector<std::string> CsvLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The cells of a line without quoted cells.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t at = 0;;) {
    const std::size_t comma = line.find(',', at);
    cells.push_back(line.substr(at, comma - at));
    if (comma == std::string::npos) return cells;
    at = comma + 1;
  }
}

double ReadDouble(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

class AnalysisExportTest : public ::testing::Test {
 protected:
  AnalysisExportTest() : input(folder.File("pass.kss")) {
    std::ofstream(input) << "recording";
    // nice battery 8.121 V, CPU -0.5 C, battery current 3 steps (0.015711000000000003 A, which
    // "0.00" would show as 0.02), magnetometer (0, 4, -3) nT.
    AppendRecord(records, "2026-03-14 10:21:00",
                 TelemetryFrame()
                     .Raw(0, 266400)
                     .Raw(1, 4294967295)
                     .Raw(9, 8121)
                     .Raw(11, 3)
                     .Raw(16, -50)
                     .Raw(23, 80)
                     .Raw(24, -60),
                 359.9713193682345);
    AppendRecord(records, "", TelemetryFrame().Raw(0, 266402));
    AppendRecord(records, "2026-03-14 10:21:04 UTC", TelemetryFrame().Raw(0, 266404));
  }
  AnalysisSources Sources() { return {input, records, {}, {}}; }

  TempDir folder;
  std::string input;
  RecordStore records;
};

TEST_F(AnalysisExportTest, TheCsvHeadingNamesEveryChannelWithItsUnit) {
  const auto written = WriteDataCsvExport(Sources());
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->error);
  EXPECT_EQ(written->name.path, folder.File("pass_data.csv"));
  const std::string text = ReadFile(written->name.path);
  EXPECT_TRUE(text.ends_with("\r\n"));
  const std::vector<std::string> lines = CsvLines(text);
  ASSERT_EQ(lines.size(), 4u);  // the heading and 3 records
  const std::vector<std::string> heading = Cells(lines[0]);
  ASSERT_EQ(heading.size(), 2u + kChannelCount);
  EXPECT_EQ(heading[0], "record");
  EXPECT_EQ(heading[1], "time");
  EXPECT_EQ(heading[2], "uptime [s]");
  EXPECT_EQ(heading[2 + 2], "reset count");
  EXPECT_EQ(heading[2 + 9], "nice battery [V]");
  EXPECT_EQ(heading[2 + 25], "gyroscope x [deg/s]");
  EXPECT_EQ(heading[2 + 40], "calc. mag. field F [nT]");
  EXPECT_EQ(heading[2 + 44], "Illumination [%]");
}

TEST_F(AnalysisExportTest, TheCsvRowsHoldTheTimeInIso8601AndEveryValueAtFullPrecision) {
  const auto written = WriteDataCsvExport(Sources());
  ASSERT_TRUE(written);
  const std::vector<std::string> lines = CsvLines(ReadFile(written->name.path));
  ASSERT_EQ(lines.size(), 4u);
  for (std::int64_t r = 1; r <= 3; ++r) {
    const std::vector<std::string> cells = Cells(lines[r]);
    ASSERT_EQ(cells.size(), 2u + kChannelCount);
    EXPECT_EQ(cells[0], std::to_string(r));
    const TelemetryRecord record = records.Record(r);
    for (int c = 0; c < kRecordValueCount; ++c) {
      EXPECT_EQ(ReadDouble(cells[2 + c]), record.values[c]) << r << " " << c;
    }
    EXPECT_EQ(cells[2 + 44], "");  // channel 44 has no value
  }
  EXPECT_TRUE(lines[1].starts_with("1,2026-03-14T10:21:00Z,266400,4294967295,")) << lines[1];
  EXPECT_EQ(Cells(lines[1])[2 + 11], "0.015711000000000003");
  EXPECT_EQ(Cells(lines[1])[2 + 16], "-0.5");
  EXPECT_EQ(Cells(lines[1])[2 + 41], "359.9713193682345");
  EXPECT_EQ(Cells(lines[2])[1], "");
  EXPECT_EQ(Cells(lines[3])[1], "2026-03-14T10:21:04Z");
}

TEST_F(AnalysisExportTest, StationsAndValuesOfChannelsWithoutASlotComeFromTheirSources) {
  AnalysisSources sources = Sources();
  sources.stations = [](std::int64_t n) {
    return n == 1 ? std::vector<std::string>{"QX0TST", "DL\"1\",AB"} : std::vector<std::string>{};
  };
  sources.unslottedValue = [](std::int64_t n, int channel) -> std::optional<double> {
    if (n == 3) return std::nullopt;
    return channel * 0.5 + static_cast<double>(n);
  };
  const auto csv = WriteDataCsvExport(sources);
  ASSERT_TRUE(csv);
  const std::vector<std::string> lines = CsvLines(ReadFile(csv->name.path));
  EXPECT_TRUE(lines[0].ends_with(",Illumination [%],heard by"));
  EXPECT_TRUE(lines[1].ends_with(",23,\"QX0TST DL\"\"1\"\",AB\"")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(",24,")) << lines[2];
  EXPECT_TRUE(lines[3].ends_with(",,")) << lines[3];

  const auto json = WriteJsonExport(sources);
  ASSERT_TRUE(json);
  const nlohmann::json document = nlohmann::json::parse(ReadFile(json->name.path));
  EXPECT_EQ(document["records"][0]["heardBy"], (nlohmann::json{"QX0TST", "DL\"1\",AB"}));
  EXPECT_EQ(document["records"][1]["heardBy"], nlohmann::json::array());
  EXPECT_EQ(document["records"][0]["values"][44], 23.0);
  EXPECT_TRUE(document["records"][2]["values"][44].is_null());
}

TEST_F(AnalysisExportTest, TheJsonHoldsTheChannelTableAndTheRecordsAsTheCsvDoes) {
  // Enough records for chunks on both threads: every comma between records must be in place.
  for (int r = 0; r < 9000; ++r) {
    AppendRecord(records, UtcTimeText(1773483666 + r).Text(), TelemetryFrame().Raw(9, r));
  }
  const auto written = WriteJsonExport(Sources());
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->error);
  EXPECT_EQ(written->name.path, folder.File("pass.json"));
  const nlohmann::json document = nlohmann::json::parse(ReadFile(written->name.path));
  EXPECT_EQ(document["satellite"], "Morvik-1");
  ASSERT_EQ(document["channels"].size(), static_cast<std::size_t>(kChannelCount));
  EXPECT_EQ(document["channels"][9],
            (nlohmann::json{
                {"channel", 9}, {"name", "nice battery"}, {"unit", "V"}, {"group", "Power"}}));
  EXPECT_EQ(document["channels"][6]["name"], "last sequence no.");
  EXPECT_EQ(document["channels"][40]["group"], "Magnetic field (calculated)");
  const nlohmann::json& rows = document["records"];
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(records.RecordCount()));
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    const nlohmann::json& row = rows[r - 1];
    ASSERT_EQ(row["record"], r);
    ASSERT_EQ(row["values"].size(), static_cast<std::size_t>(kChannelCount));
    const TelemetryRecord record = records.Record(r);
    for (int c = 0; c < kRecordValueCount; ++c) {
      ASSERT_EQ(row["values"][c].get<double>(), record.values[c]) << r << " " << c;
    }
    ASSERT_TRUE(row["values"][44].is_null());
    EXPECT_FALSE(row.contains("heardBy"));
  }
  EXPECT_EQ(rows[0]["time"], "2026-03-14T10:21:00Z");
  EXPECT_TRUE(rows[1]["time"].is_null());
  EXPECT_EQ(rows[3]["time"], "2026-03-14T10:21:06Z");
}

TEST(AnalysisTextTest, CellsAndStringsAreQuotedAsTheirFormatsSay) {
  const std::vector<std::pair<std::string, std::string>> cells = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"", ""}};
  for (const auto& [text, quoted] : cells) {
    std::string out;
    AppendCsvCell(out, text);
    EXPECT_EQ(out, quoted) << text;
  }
  std::string json;
  AppendJsonString(json, "a\"b\\c\x01\n\xE9");
  EXPECT_EQ(json, "\"a\\\"b\\\\c\\u0001\\u000a\xC3\xA9\"");
}

TEST_F(AnalysisExportTest, EachReplacesOnlyAnEarlierExportOfItsKind) {
  // An earlier CSV with a stations column is of its kind too.
  AnalysisSources withStations = Sources();
  withStations.stations = [](std::int64_t) { return std::vector<std::string>{"QX0TST"}; };
  ASSERT_TRUE(WriteDataCsvExport(withStations));
  const auto csv = WriteDataCsvExport(Sources());
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->name.path, folder.File("pass_data.csv"));
  ASSERT_TRUE(WriteJsonExport(Sources()));
  const auto json = WriteJsonExport(Sources());
  ASSERT_TRUE(json);
  EXPECT_EQ(json->name.path, folder.File("pass.json"));

  std::ofstream(folder.File("pass.json"), std::ios::trunc) << "{\"mine\": true}\n";
  std::ofstream(folder.File("pass_data.csv"), std::ios::trunc) << "a,b\r\n";
  const auto keptJson = WriteJsonExport(Sources());
  const auto keptCsv = WriteDataCsvExport(Sources());
  ASSERT_TRUE(keptJson && keptCsv);
  EXPECT_EQ(keptJson->name.path, folder.File("pass_export.json"));
  EXPECT_EQ(keptCsv->name.path, folder.File("pass_data_export.csv"));
  EXPECT_EQ(ReadFile(folder.File("pass.json")), "{\"mine\": true}\n");
  EXPECT_EQ(ReadFile(folder.File("pass_data.csv")), "a,b\r\n");

  input.clear();
  EXPECT_FALSE(WriteJsonExport(Sources()));
  EXPECT_FALSE(WriteDataCsvExport(Sources()));
}

}  // namespace
}  // namespace morvik::testing
