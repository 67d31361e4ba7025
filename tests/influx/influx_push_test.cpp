// A push of the sample pass to a real InfluxDB 1.x server, read back with its queries; and the
// answers no real server gives on demand (failures, silence) from a scripted one.
#include "influx/influx_push.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "export/line_protocol_export.h"
#include "export/record_time.h"
#include "influx/influxd_server.h"
#include "influx/sample_pass.h"
#include "net/curl_poster.h"
#include "support/frame_builder.h"
#include "support/record_builder.h"
#include "support/scripted_server.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr PushTimings kQuickTimings{std::chrono::milliseconds(20), std::chrono::milliseconds(300)};

class InfluxPushTest : public ::testing::Test {
 protected:
  InfluxTarget Target(const std::string& database = "morvik") const {
    return {server.Url(), database};
  }
  std::int64_t Count(const std::string& statement, const std::string& database = "morvik") {
    const InfluxdServer::Rows rows = Selected(server, statement, database);
    return rows.values.empty() ? 0 : rows.values[0][1].get<std::int64_t>();
  }
  // The beacon lines of the sample pass that have a time.
  std::int64_t BeaconPoints() const {
    std::string ignored;
    const LineProtocol lines(pass.Sources());
    std::int64_t points = 0;
    for (std::int64_t i = 0; i < lines.BeaconCount(); ++i) points += lines.AppendBeacon(ignored, i);
    return points;
  }
  // Every point of telemetry equals its record: time, tags and each field, double for double.
  void ExpectTelemetryEqualsTheRecords(const std::string& database = "morvik") {
    const InfluxdServer::Rows rows = Selected(server, "SELECT * FROM \"telemetry\"", database);
    ASSERT_EQ(rows.values.size(), static_cast<std::size_t>(kSamplePassRecords));
    const int time = rows.Column("time");
    const int satellite = rows.Column("satellite");
    const int station = rows.Column("station");
    for (std::int64_t r = 1; r <= kSamplePassRecords; ++r) {
      const nlohmann::json& row = rows.values[r - 1];
      ASSERT_EQ(row[time].get<std::int64_t>(), RecordTimeMillis(pass.Records().Timestamp(r)));
      ASSERT_EQ(row[satellite], "Morvik-1");
      ASSERT_EQ(row[station], "local");
      const TelemetryRecord record = pass.Records().Record(r);
      for (int c = 0; c < kRecordValueCount; ++c) {
        const int column = rows.Column(FieldKey(kChannelTable[c].name));
        ASSERT_GE(column, 0) << c;
        ASSERT_EQ(row[column].get<double>(), record.values[c])
            << "record " << r << " channel " << c;
      }
    }
  }

  InfluxdServer server;
  SamplePass pass;
};

TEST_F(InfluxPushTest, TheSamplePassReadsBackValueForValue) {
  MORVIK_NEED_INFLUXD(server);
  ASSERT_EQ(pass.Records().RecordCount(), kSamplePassRecords);
  const PushReport report = PushAll(pass.Sources(), Target());
  ASSERT_TRUE(report.Complete()) << report.error;
  EXPECT_TRUE(report.createdDatabase);
  EXPECT_EQ(report.batches, 1);
  EXPECT_EQ(report.retries, 0);
  EXPECT_GT(BeaconPoints(), 0);
  EXPECT_EQ(report.pointsWritten, kSamplePassRecords + BeaconPoints());
  ExpectTelemetryEqualsTheRecords();
  EXPECT_EQ(Count("SELECT COUNT(\"nice_battery\") FROM \"telemetry\""), kSamplePassRecords);
}

TEST_F(InfluxPushTest, TheBeaconsReadBackWithTheirTexts) {
  MORVIK_NEED_INFLUXD(server);
  ASSERT_TRUE(PushAll(pass.Sources(), Target()).Complete());
  const InfluxdServer::Rows rows = Selected(server, "SELECT * FROM \"beacon\"", "morvik");
  ASSERT_EQ(static_cast<std::int64_t>(rows.values.size()), BeaconPoints());
  for (std::int64_t i = 0; i < pass.Beacons().LineCount(); ++i) {
    const std::string line = pass.Beacons().Line(i);
    const BeaconLine beacon = SplitBeaconLine(line);
    ASSERT_TRUE(beacon.millis);
    ASSERT_EQ(rows.values[i][rows.Column("time")].get<std::int64_t>(), *beacon.millis);
    ASSERT_EQ(rows.values[i][rows.Column("text")], Utf8(beacon.text));
  }
}

TEST_F(InfluxPushTest, ASecondPushAddsNothing) {
  MORVIK_NEED_INFLUXD(server);
  ASSERT_TRUE(PushAll(pass.Sources(), Target()).Complete());
  const PushReport again = PushAll(pass.Sources(), Target());
  ASSERT_TRUE(again.Complete()) << again.error;
  EXPECT_FALSE(again.createdDatabase);
  EXPECT_EQ(Count("SELECT COUNT(\"uptime\") FROM \"telemetry\""), kSamplePassRecords);
  EXPECT_EQ(Count("SELECT COUNT(\"text\") FROM \"beacon\""), BeaconPoints());
  ExpectTelemetryEqualsTheRecords();
}

TEST_F(InfluxPushTest, TheLineProtocolFileIsTakenAsItStands) {
  MORVIK_NEED_INFLUXD(server);
  TempDir folder;
  fs::copy_file(ExamplesDir() + "/pass.kss", folder.File("pass.kss"));
  const SamplePass copied(folder.File("pass.kss"));
  const auto written = WriteLineProtocolExport(folder.File("pass.kss"), copied.Sources());
  ASSERT_TRUE(written && !written->written.error);
  const std::string file = ReadFile(written->written.name.path);
  bool sent = false;
  CurlPoster http;
  const PushReport report = PushLines(http, Target(), [&](std::string& batch) {
    batch = sent ? std::string() : file;
    return !std::exchange(sent, true);
  });
  ASSERT_TRUE(report.Complete()) << report.error;
  EXPECT_EQ(report.pointsWritten, written->counts.Points());
  ExpectTelemetryEqualsTheRecords();
}

TEST_F(InfluxPushTest, BatchesHoldAtMostFiveThousandLines) {
  MORVIK_NEED_INFLUXD(server);
  RecordStore records;
  for (int r = 0; r < 12'001; ++r) {
    AppendRecord(records, UtcTimeText(1773483660 + r).Text(), TelemetryFrame().Raw(0, r));
  }
  const TextLog noBeacons;
  const PushReport report = PushAll({records, noBeacons, "local", {}, {}}, Target());
  ASSERT_TRUE(report.Complete()) << report.error;
  EXPECT_EQ(report.batches, 3);
  EXPECT_EQ(report.pointsWritten, 12'001);
  EXPECT_EQ(Count("SELECT COUNT(\"uptime\") FROM \"telemetry\""), 12'001);
}

TEST_F(InfluxPushTest, ADatabaseNameIsQuotedWhereverItGoes) {
  MORVIK_NEED_INFLUXD(server);
  const std::string name = "pass \"14\" & more";
  const PushReport report = PushAll(pass.Sources(), Target(name));
  ASSERT_TRUE(report.Complete()) << report.error;
  EXPECT_TRUE(report.createdDatabase);
  const InfluxdServer::Rows databases = Selected(server, "SHOW DATABASES", "");
  EXPECT_NE(databases.values.dump().find(nlohmann::json(name).dump()), std::string::npos)
      << databases.values.dump();
  EXPECT_EQ(Count("SELECT COUNT(\"uptime\") FROM \"telemetry\"", name), kSamplePassRecords);
}

TEST_F(InfluxPushTest, ADatabaseTheServerCannotCreateStopsThePushWithItsMessage) {
  MORVIK_NEED_INFLUXD(server);
  const PushReport report = PushAll(pass.Sources(), Target("a/b"));
  EXPECT_EQ(report.error, server.Url() + " could not create the database \"a/b\": invalid name");
  EXPECT_EQ(report.pointsWritten, 0);
}

TEST_F(InfluxPushTest, APartialWriteStopsThePushWithTheServersMessage) {
  MORVIK_NEED_INFLUXD(server);
  ASSERT_TRUE(PushAll(pass.Sources(), Target()).Complete());
  // nice_battery is a float field now: a text for it conflicts; the other point is written.
  const std::string lines =
      "telemetry,satellite=Morvik-1,station=local nice_battery=\"full\" 1773483660000\n"
      "telemetry,satellite=Morvik-1,station=local uptime=1 1700000000000\n";
  bool sent = false;
  CurlPoster http;
  const PushReport report = PushLines(http, Target(), [&](std::string& batch) {
    batch = lines;
    return !std::exchange(sent, true);
  });
  EXPECT_FALSE(report.Complete());
  EXPECT_EQ(report.pointsWritten, 0);
  EXPECT_TRUE(report.error.starts_with(server.Url() + " refused the points: partial write: field "
                                                      "type conflict"))
      << report.error;
  EXPECT_NE(report.error.find("dropped=1"), std::string::npos) << report.error;
}

TEST_F(InfluxPushTest, AStoppedServerIsTriedAgainForAWhileThenNamed) {
  MORVIK_NEED_INFLUXD(server);
  server.Stop();
  const PushReport report = PushAll(pass.Sources(), Target(), kQuickTimings);
  EXPECT_FALSE(report.Complete());
  EXPECT_EQ(report.pointsWritten, 0);
  EXPECT_GE(report.retries, 2);
  EXPECT_TRUE(report.error.starts_with(server.Url() + ": ")) << report.error;
  EXPECT_TRUE(report.error.ends_with(" (tried again for 300 ms)")) << report.error;
}

TEST_F(InfluxPushTest, AServerBackWithinTheMinuteTakesThePoints) {
  MORVIK_NEED_INFLUXD(server);
  server.Stop();
  PushReport report;
  std::thread push([&] {
    report = PushAll(pass.Sources(), Target(),
                     {std::chrono::milliseconds(50), std::chrono::seconds(60)});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const bool restarted = server.Start();
  push.join();
  ASSERT_TRUE(restarted) << server.Problem();
  ASSERT_TRUE(report.Complete()) << report.error;
  EXPECT_GE(report.retries, 1);
  ExpectTelemetryEqualsTheRecords();
}

TEST_F(InfluxPushTest, AUrlThatIsNotTheServersIsRefusedWithoutCreatingAnything) {
  MORVIK_NEED_INFLUXD(server);
  const PushReport report = PushAll(pass.Sources(), {server.Url() + "/elsewhere", "morvik"});
  EXPECT_EQ(report.error, server.Url() + "/elsewhere refused the points: HTTP 404");
  EXPECT_FALSE(report.createdDatabase);
  EXPECT_EQ(Selected(server, "SHOW DATABASES", "").values.dump().find("morvik"), std::string::npos);
}

// A server that answers each request by the script: the status and body of each reply in turn.
std::vector<ScriptedServer::Step> Answers(const std::vector<std::string>& replies) {
  std::vector<ScriptedServer::Step> steps;
  for (const std::string& reply : replies) {
    steps.push_back([reply](const ServerConnection& connection) {
      connection.Receive(std::chrono::milliseconds(100));
      connection.Send(BytesOf(reply));
      connection.Drop();
    });
  }
  return steps;
}

std::string ResponseText(const std::string& status, const std::string& body = {}) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

PushReport PushOneBatch(std::uint16_t port, const PushTimings& timings,
                        CurlPosterSettings timeouts = {}) {
  CurlPoster http(timeouts);
  bool sent = false;
  return PushLines(
      http, {"http://127.0.0.1:" + std::to_string(port), "morvik"},
      [&](std::string& batch) {
        batch = "telemetry,satellite=Morvik-1,station=local uptime=1 1773483660000\n";
        return !std::exchange(sent, true);
      },
      timings);
}

TEST(InfluxFailureTest, AFailingServerIsTriedAgainUntilItTakesThePoints) {
  const std::string unavailable = ResponseText("503 Service Unavailable", R"({"error":"busy"})");
  ScriptedServer server(Answers({unavailable, unavailable, ResponseText("204 No Content")}));
  const PushReport report = PushOneBatch(server.Port(), kQuickTimings);
  EXPECT_TRUE(report.Complete()) << report.error;
  EXPECT_EQ(report.retries, 2);
  EXPECT_EQ(report.pointsWritten, 1);
  EXPECT_EQ(server.Accepted(), 3);
}

TEST(InfluxFailureTest, AServerThatKeepsFailingStopsThePushWithItsAnswer) {
  const std::string unavailable = ResponseText("503 Service Unavailable", R"({"error":"busy"})");
  ScriptedServer server(Answers(std::vector<std::string>(100, unavailable)));
  const PushReport report = PushOneBatch(server.Port(), kQuickTimings);
  EXPECT_EQ(report.error, "http://127.0.0.1:" + std::to_string(server.Port()) +
                              ": HTTP 503: busy (tried again for 300 ms)");
  EXPECT_EQ(report.pointsWritten, 0);
}

TEST(InfluxFailureTest, AServerThatNeverAnswersCountsAsNoAnswer) {
  ScriptedServer server(std::vector<ScriptedServer::Step>(
      20, [](const ServerConnection& connection) { connection.Receive(std::chrono::seconds(2)); }));
  const PushReport report =
      PushOneBatch(server.Port(), kQuickTimings,
                   {std::chrono::milliseconds(500), std::chrono::milliseconds(200)});
  EXPECT_FALSE(report.Complete());
  EXPECT_NE(report.error.find("timed out"), std::string::npos) << report.error;
}

}  // namespace
}  // namespace morvik::testing
