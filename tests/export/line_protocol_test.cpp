// The records and beacons as InfluxDB line protocol: field keys, escapes, lines, what is left out
// and the batches of a push.
#include "export/line_protocol.h"

#include <gtest/gtest.h>

#include <charconv>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/record_builder.h"

namespace morvik::testing {
namespace {

struct KeyCase {
  const char* label;
  std::string name;
  std::string key;
};

class FieldKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FieldKeyTest, LowerCaseWithOneUnderscorePerRunAndNoneAtTheEnds) {
  EXPECT_EQ(FieldKey(GetParam().name), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FieldKeyTest,
    ::testing::Values(KeyCase{"Padded", "nice battery       ", "nice_battery"},
                      KeyCase{"UpperCase", "PCM 3v3 voltage    ", "pcm_3v3_voltage"},
                      KeyCase{"DotAtTheEnd", "last sequence no.  ", "last_sequence_no"},
                      KeyCase{"DotsAndBlanks", "calc. mag. field F ", "calc_mag_field_f"},
                      KeyCase{"RunsAtBothEnds", "--A  b..c!", "a_b_c"},
                      KeyCase{"Latin1Letters", "Grad \xB0 C", "grad_c"},
                      KeyCase{"Nothing", " . ", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FieldKeyTest, EveryChannelWithASlotHasAKeyOfItsOwn) {
  const std::regex plain("[a-z0-9]+(_[a-z0-9]+)*");
  std::set<std::string> keys;
  for (int c = 0; c < kRecordValueCount; ++c) {
    const std::string key = FieldKey(kChannelTable[c].name);
    EXPECT_TRUE(std::regex_match(key, plain)) << c << ": " << key;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kRecordValueCount));
}

TEST(LineProtocolEscapeTest, EscapesWhatEachPartOfALineMustEscape) {
  std::string out;
  AppendEscapedMeasurement(out, "a b,c=d\"e");
  EXPECT_EQ(out, "a\\ b\\,c=d\"e");
  out.clear();
  AppendEscapedTagOrKey(out, "a b,c=d\"e");
  EXPECT_EQ(out, "a\\ b\\,c\\=d\"e");
  out.clear();
  AppendEscapedStringValue(out, "say \"hi\", a=b \\ end");
  EXPECT_EQ(out, "say \\\"hi\\\", a=b \\\\ end");
}

TEST(LineProtocolEscapeTest, WritesUtf8AndLeavesOutWhatALineCannotHold) {
  std::string out;
  AppendEscapedStringValue(out,
                           "Gr\xFC\xDF"
                           "e\r\n!");
  EXPECT_EQ(out,
            "Gr\xC3\xBC\xC3\x9F"
            "e!");
  out.clear();
  // A backslash in a tag would escape what follows it as InfluxDB 1.x reads it.
  AppendEscapedTagOrKey(out, "DL\\1\nAB\xE9\\");
  EXPECT_EQ(out, "DL1AB\xC3\xA9");
}

// The values of a field written as text, by key.
std::vector<std::pair<std::string, std::string>> Fields(std::string_view line) {
  const std::size_t start = line.find(' ') + 1;
  const std::string_view fields = line.substr(start, line.rfind(' ') - start);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t at = 0; at < fields.size();) {
    const std::size_t end = std::min(fields.find(',', at), fields.size());
    const std::string_view field = fields.substr(at, end - at);
    const std::size_t equals = field.find('=');
    pairs.emplace_back(field.substr(0, equals), field.substr(equals + 1));
    at = end + 1;
  }
  return pairs;
}

double ReadDouble(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

class LineProtocolTest : public ::testing::Test {
 protected:
  LineProtocolSources Sources(std::string_view station = "QX0TST") {
    return {records, beacons, station, {}, {}};
  }
  std::string Record(std::int64_t n, LineProtocolSources sources) {
    std::string line;
    EXPECT_TRUE(LineProtocol(std::move(sources)).AppendRecord(line, n));
    return line;
  }

  RecordStore records;
  TextLog beacons;
};

TEST_F(LineProtocolTest, ARecordIsOnePointWithEveryChannelAtFullPrecision) {
  // uptime 3600 s, realtime clock 4294967295, nice battery 12.34 V, battery current 0.005237 A,
  // CPU -0.5 C, magnetometer (0, 4, -3) nT.
  AppendRecord(records, "2018-08-27 10:11:12",
               TelemetryFrame()
                   .Raw(0, 3600)
                   .Raw(1, 4294967295)
                   .Raw(9, 12340)
                   .Raw(11, 1)
                   .Raw(16, -50)
                   .Raw(23, 80)
                   .Raw(24, -60),
               90.0);
  const std::string line = Record(1, Sources());
  EXPECT_TRUE(line.starts_with(
      "telemetry,satellite=Morvik-1,station=QX0TST uptime=3600,realtime_clock=4294967295,"))
      << line;
  EXPECT_TRUE(line.ends_with(" 1535364672000\n")) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  const auto fields = Fields(line);
  ASSERT_EQ(fields.size(), static_cast<std::size_t>(kRecordValueCount));
  const TelemetryRecord record = records.Record(1);
  for (int c = 0; c < kRecordValueCount; ++c) {
    EXPECT_EQ(fields[c].first, FieldKey(kChannelTable[c].name));
    // Integers as floats too: never an "i" that would make the field an integer one.
    EXPECT_EQ(fields[c].second.find('i'), std::string::npos) << fields[c].second;
    EXPECT_EQ(ReadDouble(fields[c].second), record.values[c]) << c;
  }
  EXPECT_EQ(fields[9].second, "12.34");
  EXPECT_EQ(fields[11].second, "0.005237");
  EXPECT_EQ(fields[16].second, "-0.5");
  EXPECT_EQ(fields[41].second, "90");
}

TEST_F(LineProtocolTest, TheStationOfAnArchiveRecordTakesThePlaceOfTheDefault) {
  AppendRecord(records, "2026-03-14 10:26:01");
  AppendRecord(records, "2026-03-14 10:26:03");
  LineProtocolSources sources = Sources("local");
  sources.recordStation = [](std::int64_t n) {
    return n == 2 ? std::string_view("DL/QX0 TST,2") : std::string_view();
  };
  EXPECT_TRUE(Record(1, sources).starts_with("telemetry,satellite=Morvik-1,station=local "));
  EXPECT_TRUE(
      Record(2, sources).starts_with("telemetry,satellite=Morvik-1,station=DL/QX0\\ TST\\,2 "));
  // A station without a text InfluxDB could keep.
  EXPECT_TRUE(Record(1, Sources("\n")).starts_with("telemetry,satellite=Morvik-1,station=local "));
}

struct TimeCase {
  const char* label;
  std::string timestamp;
  std::optional<std::string> time;  // none: the record is left out
};

class LineProtocolTimeTest : public LineProtocolTest,
                             public ::testing::WithParamInterface<TimeCase> {};

TEST_P(LineProtocolTimeTest, ARecordWithoutATimeInfluxCanHoldIsLeftOut) {
  AppendRecord(records, GetParam().timestamp);
  std::string line;
  const bool written = LineProtocol(Sources()).AppendRecord(line, 1);
  EXPECT_EQ(written, GetParam().time.has_value());
  if (GetParam().time) {
    EXPECT_TRUE(line.ends_with(" " + *GetParam().time + "\n")) << line;
  } else {
    EXPECT_EQ(line, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Times, LineProtocolTimeTest,
    ::testing::Values(TimeCase{"Kiss", "2026-03-14 10:26:01", "1773483961000"},
                      TimeCase{"SatnogsWithZone", "2026-03-14 10:26:01 UTC", "1773483961000"},
                      TimeCase{"BeforeNineteenSeventy", "1969-12-31 23:59:59", "-1000"},
                      TimeCase{"EarliestDayInflux", "1677-09-22 00:00:00", "-9223286400000"},
                      TimeCase{"LatestDayInflux", "2262-04-11 00:00:00", "9223286400000"},
                      TimeCase{"BeforeInflux", "1677-09-20 00:00:00", std::nullopt},
                      TimeCase{"AfterInflux", "2262-04-12 00:00:00", std::nullopt},
                      TimeCase{"None", "", std::nullopt},
                      TimeCase{"NotADate", "pass of the 14th   ", std::nullopt},
                      TimeCase{"NoSuchDay", "2026-02-30 10:00:00", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LineProtocolTest, ABeaconLineIsAPointWithItsTextEscaped) {
  beacons.Append(
      "2026-03-14 10:26:01: Morvik-1: Gr\xFC\xDF"
      "e \"an\" C:\\ alle\r\n");
  beacons.Append("2026-03-14 10:26:02 UTC: from SatNOGS\r\n");
  beacons.Append(": no time\r\n");
  beacons.Append("2300-01-01 00:00:00: too late\r\n");
  const LineProtocol lines(Sources("local"));
  std::string out;
  EXPECT_TRUE(lines.AppendBeacon(out, 0));
  EXPECT_EQ(out,
            "beacon,satellite=Morvik-1,station=local text=\"Morvik-1: Gr\xC3\xBC\xC3\x9F"
            "e "
            "\\\"an\\\" C:\\\\ alle\" 1773483961000\n");
  out.clear();
  EXPECT_TRUE(lines.AppendBeacon(out, 1));
  EXPECT_EQ(out, "beacon,satellite=Morvik-1,station=local text=\"from SatNOGS\" 1773483962000\n");
  out.clear();
  EXPECT_FALSE(lines.AppendBeacon(out, 2));
  EXPECT_FALSE(lines.AppendBeacon(out, 3));
  EXPECT_EQ(out, "");
}

TEST_F(LineProtocolTest, BatchesHoldAtMostTheirLinesRecordsFirstAndCountWhatIsLeftOut) {
  for (int r = 0; r < 12; ++r) {
    AppendRecord(records, r == 3 || r == 7 ? "" : "2026-03-14 10:26:" + std::to_string(10 + r));
  }
  for (int b = 0; b < 4; ++b) {
    beacons.Append((b == 2 ? std::string() : "2026-03-14 10:27:1" + std::to_string(b)) +
                   ": beacon\r\n");
  }
  LineProtocolBatches batches(Sources(), 4);
  std::vector<std::string> taken;
  for (std::string batch; batches.Next(batch);) taken.push_back(batch);
  // 10 records with a time, then 3 beacons: 4, 4, 4 (2 records and 2 beacons), 1.
  ASSERT_EQ(taken.size(), 4u);
  for (const std::string& batch : taken) {
    EXPECT_TRUE(batch.ends_with('\n'));
    EXPECT_LE(std::count(batch.begin(), batch.end(), '\n'), 4);
  }
  EXPECT_TRUE(taken[2].find("\nbeacon,") != std::string::npos);
  EXPECT_EQ(std::count(taken[3].begin(), taken[3].end(), '\n'), 1);
  EXPECT_TRUE(taken[3].starts_with("beacon,"));
  EXPECT_EQ(batches.Counts(), (LineProtocolCounts{10, 3, 2, 1}));
}

TEST_F(LineProtocolTest, NothingToWriteIsNoBatch) {
  AppendRecord(records, "");
  LineProtocolBatches batches(Sources());
  std::string batch = "left over";
  EXPECT_FALSE(batches.Next(batch));
  EXPECT_EQ(batch, "");
  EXPECT_EQ(batches.Counts(), (LineProtocolCounts{0, 0, 1, 0}));
}

}  // namespace
}  // namespace morvik::testing
