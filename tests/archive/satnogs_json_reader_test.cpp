// The reader of the SatNOGS database's JSON on good pages and on hostile input.
#include "archive/satnogs_json_reader.h"

#include <gtest/gtest.h>

#include "archive/reception_time.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik {
namespace {

struct Taken {
  std::string frameHex;
  std::string time;
  std::string observer;
  std::optional<std::int64_t> stationId;
  std::optional<std::int64_t> observationId;
  std::string appSource;
  friend bool operator==(const Taken&, const Taken&) = default;
};

class Collected final : public SatnogsTelemetrySink {
 public:
  void TakeTelemetry(const SatnogsTelemetry& t) override {
    taken.push_back({testing::HexText(testing::Bytes(t.frame.begin(), t.frame.end())),
                     IsoReceptionTime(t.time.milliseconds) + (t.time.precise ? "" : "~"),
                     std::string(t.observer), t.stationId, t.observationId,
                     std::string(t.appSource)});
  }
  std::vector<Taken> taken;
};

SatnogsJsonReading Read(std::string_view text, Collected& collected,
                        const SatnogsJsonBounds& bounds = {}) {
  return ReadSatnogsJsonText(text, &collected, bounds);
}

TEST(SatnogsJson, ReadsAPageOfTheApi) {
  const std::string page = R"({
    "next": "https://db.satnogs.org/api/telemetry/?cursor=cD0yMDI2&satellite=99999",
    "previous": null,
    "results": [
      {"sat_id": "ABCD-1234", "norad_cat_id": 99999, "transmitter": "",
       "app_source": "network", "decoded": "", "frame": "86A24040404060A2B072B4B400E103F03A454D",
       "observer": "DL1ABC-JO62", "timestamp": "2026-03-14T10:21:07Z",
       "station_id": 1234, "observation_id": 5678901, "extra": {"frame": "00", "deep": [1, [2]]}},
      {"frame": "86a24040404060a2b072b4b400e103f0ffff", "timestamp": "2026-03-14T10:21:09.250Z",
       "observer": null, "station_id": null, "app_source": null}
    ]
  })";
  Collected collected;
  const auto reading = Read(page, collected);
  EXPECT_TRUE(reading.Taken()) << reading.refused.value_or("");
  EXPECT_EQ(reading.results, 2);
  EXPECT_EQ(reading.skipped, 0);
  EXPECT_EQ(reading.next, "https://db.satnogs.org/api/telemetry/?cursor=cD0yMDI2&satellite=99999");
  EXPECT_FALSE(reading.previous);
  ASSERT_EQ(collected.taken.size(), 2u);
  EXPECT_EQ(collected.taken[0],
            (Taken{"86A24040404060A2B072B4B400E103F03A454D", "2026-03-14T10:21:07.000Z~",
                   "DL1ABC-JO62", 1234, 5678901, "network"}));
  EXPECT_EQ(collected.taken[1],
            (Taken{"86A24040404060A2B072B4B400E103F0FFFF", "2026-03-14T10:21:09.250Z", "",
                   std::nullopt, std::nullopt, ""}));
}

TEST(SatnogsJson, ReadsABareArrayOfResults) {
  Collected collected;
  const auto reading =
      Read(R"([{"frame": "0102", "timestamp": "2026-03-14 10:00:00"}])", collected);
  EXPECT_TRUE(reading.Taken());
  EXPECT_EQ(reading.results, 1);
  EXPECT_EQ(collected.taken.at(0).frameHex, "0102");
  Collected none;
  EXPECT_TRUE(Read("[]", none).Taken());
}

TEST(SatnogsJson, SkipsResultsThatAreNotResultsAndSaysWhy) {
  const std::string page = R"({"results": [
    {"frame": "0102", "timestamp": "2026-03-14T10:00:00Z"},
    42,
    {"timestamp": "2026-03-14T10:00:00Z"},
    {"frame": 258, "timestamp": "2026-03-14T10:00:00Z"},
    {"frame": "01G2", "timestamp": "2026-03-14T10:00:00Z"},
    {"frame": "012", "timestamp": "2026-03-14T10:00:00Z"},
    {"frame": "", "timestamp": "2026-03-14T10:00:00Z"},
    {"frame": "0102"},
    {"frame": "0102", "timestamp": 1773483667},
    {"frame": "0102", "timestamp": "2026-02-30T10:00:00Z"},
    {"frame": "0102", "timestamp": "2026-03-14T10:00:00Z", "observer": ["DL1ABC"]},
    {"frame": "0102", "timestamp": "2026-03-14T10:00:00Z", "station_id": "12"},
    {"frame": "0102", "timestamp": "2026-03-14T10:00:00Z", "observation_id": 1.5},
    [1, 2],
    {"frame": "0304", "timestamp": "2026-03-14T10:00:01Z"}
  ]})";
  Collected collected;
  const auto reading = Read(page, collected);
  EXPECT_TRUE(reading.Taken());
  EXPECT_EQ(reading.results, 2);
  EXPECT_EQ(reading.skipped, 13);
  EXPECT_EQ(collected.taken.size(), 2u);
  ASSERT_EQ(reading.skippedReasons.size(), SatnogsJsonReading::kMostReasons);
  EXPECT_EQ(reading.skippedReasons[0], "result 2: it is not an object");
  EXPECT_EQ(reading.skippedReasons[1], "result 3: it has no frame");
  EXPECT_EQ(reading.skippedReasons[2], "result 4: its frame is not a text");
  EXPECT_EQ(reading.skippedReasons[3], "result 5: its frame \"01G2\" is not hex digits");
  EXPECT_EQ(reading.skippedReasons[4], "result 6: its frame \"012\" is not whole bytes");
  EXPECT_EQ(reading.skippedReasons[5], "result 7: its frame is empty");
  EXPECT_EQ(reading.skippedReasons[6], "result 8: it has no timestamp");
  EXPECT_EQ(reading.skippedReasons[7], "result 9: its timestamp is not a text");
  EXPECT_EQ(reading.skippedReasons[8],
            "result 10: its timestamp \"2026-02-30T10:00:00Z\" is not a time");
  EXPECT_EQ(reading.skippedReasons[9], "result 11: its observer is not a text");
}

TEST(SatnogsJson, CutsFramesLongerThanTheFrameBufferAndCountsThem) {
  const std::string hex(2 * (kMostSatnogsFrameBytes + 5), 'A');
  Collected collected;
  const auto reading =
      Read(R"([{"frame": ")" + hex + R"(", "timestamp": "2026-03-14T10:00:00Z"}])", collected);
  EXPECT_TRUE(reading.Taken());
  EXPECT_EQ(reading.cutFrames, 1);
  EXPECT_EQ(collected.taken.at(0).frameHex.size(), 2 * kMostSatnogsFrameBytes);
}

struct HostileCase {
  std::string name;
  std::string text;
  std::string reason;  // how the refusal begins
};

std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(SatnogsJson, RefusesHostileDocumentsWithAReason) {
  const HostileCase cases[] = {
      {"NotJson", "{\"results\": [", "it is not JSON"},
      {"Garbage", "\xC0\x00\x01", "it is not JSON"},
      {"Empty", "", "it is not JSON"},
      {"ASingleValue", "42", "it is not a page of SatNOGS telemetry: it is a single value"},
      {"NoResults", R"({"next": null})",
       "it is not a page of SatNOGS telemetry: it has no \"results\" list"},
      {"ResultsNotAList", R"({"results": {"frame": "01"}})", "its \"results\" is not a list"},
      {"ResultsAText", R"({"results": "none"})", "its \"results\" is not a list"},
      {"DeepArray", Nested(100000), "it is nested deeper than 32 levels"},
      {"DeepInAResult", "[{\"frame\": \"01\", \"x\": " + Nested(40) + "}]",
       "it is nested deeper than 32 levels"},
      {"LongText", "[{\"frame\": \"" + std::string(70000, 'A') + "\"}]",
       "a text longer than 65536 characters"},
      {"LongNumber", "[{\"station_id\": " + std::string(70000, '1') + "}]",
       "a number or word longer than 65536 characters"},
      {"LongEscapes", "[\"" + std::string(70000, '\\').substr(0, 69998) + "\"]",
       "a text longer than 65536 characters"},
      {"TrailingGarbage", "[] []", "it is not JSON"},
  };
  for (const auto& c : cases) {
    Collected collected;
    const auto reading = Read(c.text, collected);
    ASSERT_TRUE(reading.refused) << c.name;
    EXPECT_EQ(reading.refused->substr(0, c.reason.size()), c.reason)
        << c.name << ": " << *reading.refused;
  }
}

TEST(SatnogsJson, RefusesMoreResultsThanTheBound) {
  SatnogsJsonBounds bounds;
  bounds.mostResults = 3;
  std::string text = "[";
  for (int i = 0; i < 4; ++i) {
    text +=
        std::string(i > 0 ? "," : "") + R"({"frame": "01", "timestamp": "2026-03-14T10:00:00Z"})";
  }
  text += "]";
  Collected collected;
  const auto reading = Read(text, collected, bounds);
  ASSERT_TRUE(reading.refused);
  EXPECT_EQ(*reading.refused, "it has more than 3 results");
}

TEST(SatnogsJson, RefusesAFileLargerThanTheBoundBeforeReadingIt) {
  testing::TempDir dir;
  const std::string path = dir.File("page.json");
  testing::WriteFile(path, std::string(4096, ' ') + "[]");
  SatnogsJsonBounds bounds;
  bounds.mostBytes = 4096;
  testing::QuietProgress progress;
  const auto reading = ReadSatnogsJson(path, nullptr, progress, bounds);
  ASSERT_TRUE(reading.fileError);
  EXPECT_EQ(reading.fileError->number, EFBIG);
  bounds.mostBytes = 8192;
  EXPECT_TRUE(ReadSatnogsJson(path, nullptr, progress, bounds).Taken());
  EXPECT_EQ(ReadSatnogsJson(dir.File("none.json"), nullptr, progress).fileError->number, ENOENT);
}

TEST(SatnogsJson, ChecksWithoutASink) {
  const auto reading = ReadSatnogsJsonText(
      R"([{"frame": "0102", "timestamp": "2026-03-14T10:00:00Z"}, {"frame": 1}])", nullptr);
  EXPECT_TRUE(reading.Taken());
  EXPECT_EQ(reading.results, 1);
  EXPECT_EQ(reading.skipped, 1);
}

}  // namespace
}  // namespace morvik
