// The live push against a real InfluxDB 1.x server: points as they come, nothing lost while the
// server is down nor when the program ends with points queued, a refused batch counted, a full
// queue bounded.
#include "influx/live_push.h"

#include <gtest/gtest.h>

#include <thread>

#include "influx/influxd_server.h"
#include "influx/sample_pass.h"
#include "net/curl_poster.h"
#include "support/scripted_server.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

constexpr LivePushTimings kQuickTimings{std::chrono::milliseconds(20),
                                        std::chrono::milliseconds(200)};
constexpr auto kPatience = std::chrono::seconds(30);

std::unique_ptr<LiveInfluxPush> LivePush(const std::string& folder, const std::string& url,
                                         std::int64_t mostQueued = kPointQueueMost) {
  auto journal = PointJournal::Open(folder, {.most = mostQueued});
  EXPECT_TRUE(std::holds_alternative<PointJournal>(journal));
  return std::make_unique<LiveInfluxPush>(std::move(std::get<PointJournal>(journal)),
                                          InfluxTarget{url, "morvik"},
                                          std::make_unique<CurlPoster>(), kQuickTimings);
}

// The lines of records first to last of the sample pass.
std::string RecordLines(const SamplePass& pass, std::int64_t first, std::int64_t last) {
  const LineProtocol lines(pass.Sources());
  std::string text;
  for (std::int64_t r = first; r <= last; ++r) lines.AppendRecord(text, r);
  return text;
}

std::int64_t TelemetryCount(InfluxdServer& server) {
  const InfluxdServer::Rows rows =
      Selected(server, "SELECT COUNT(\"uptime\") FROM \"telemetry\"", "morvik");
  return rows.values.empty() ? 0 : rows.values[0][1].get<std::int64_t>();
}

template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(LivePushTest, NothingIsLostWhileTheServerIsDown) {
  InfluxdServer server;
  MORVIK_NEED_INFLUXD(server);
  const SamplePass pass;
  const TempDir queue;
  const auto live = LivePush(queue.Path(), server.Url());
  live->Push(RecordLines(pass, 1, 150));
  ASSERT_TRUE(live->WaitUntilSent(kPatience)) << live->Status().lastError;
  EXPECT_EQ(TelemetryCount(server), 150);

  server.Stop();
  for (std::int64_t r = 151; r <= kSamplePassRecords; ++r) live->Push(RecordLines(pass, r, r));
  ASSERT_TRUE(Eventually([&] { return live->Status().retrying; }));
  const LivePushStatus down = live->Status();
  EXPECT_EQ(down.queued, kSamplePassRecords - 150);
  EXPECT_EQ(down.sent, 150);
  EXPECT_EQ(down.dropped, 0);
  EXPECT_TRUE(down.lastError.starts_with(server.Url() + ": ")) << down.lastError;

  ASSERT_TRUE(server.Start()) << server.Problem();
  ASSERT_TRUE(live->WaitUntilSent(kPatience)) << live->Status().lastError;
  const LivePushStatus up = live->Status();
  EXPECT_EQ(up.sent, kSamplePassRecords);
  EXPECT_EQ(up.queued, 0);
  EXPECT_EQ(up.dropped, 0);
  EXPECT_FALSE(up.retrying);
  EXPECT_EQ(TelemetryCount(server), kSamplePassRecords);
}

TEST(LivePushTest, ARefusedBatchIsDroppedCountedAndTheNextOnesGoOn) {
  InfluxdServer server;
  MORVIK_NEED_INFLUXD(server);
  const SamplePass pass;
  const TempDir queue;
  const auto live = LivePush(queue.Path(), server.Url());
  live->Push(RecordLines(pass, 1, 10));
  ASSERT_TRUE(live->WaitUntilSent(kPatience));
  live->Push("telemetry,satellite=Morvik-1,station=local uptime=\"long\" 1773483660000\n");
  ASSERT_TRUE(live->WaitUntilSent(kPatience));
  live->Push(RecordLines(pass, 11, 20));
  ASSERT_TRUE(live->WaitUntilSent(kPatience));
  const LivePushStatus status = live->Status();
  EXPECT_EQ(status.sent, 20);
  EXPECT_EQ(status.dropped, 1);
  EXPECT_NE(status.lastError.find("refused the points: partial write: field type conflict"),
            std::string::npos)
      << status.lastError;
  EXPECT_EQ(TelemetryCount(server), 20);
}

TEST(LivePushTest, AFullQueueMakesRoomByDroppingTheOldestAndSaysSo) {
  const TempDir queue;
  const auto live = LivePush(queue.Path(), "http://127.0.0.1:" + std::to_string(UnusedPort()),
                             kMostLiveBatchLines);
  const auto point = [](int i) {
    return "telemetry,satellite=Morvik-1,station=local uptime=" + std::to_string(i) + " " +
           std::to_string(1773483660000 + i) + "\n";
  };
  // One point a call, as the link hands them over: the oldest makes room for each new one.
  for (int i = 0; i < kMostLiveBatchLines + 3; ++i) live->Push(point(i));
  const LivePushStatus status = live->Status();
  EXPECT_EQ(status.queued, kMostLiveBatchLines);
  EXPECT_EQ(status.dropped, 3);
  EXPECT_EQ(status.sent, 0);
  EXPECT_FALSE(live->WaitUntilSent(std::chrono::milliseconds(100)));
}

// Points queued while the server is down outlive the program: the next one sends them once the
// server is back, each once.
TEST(LivePushTest, PointsQueuedWhenTheProgramEndsAreSentByTheNextOne) {
  InfluxdServer server;
  MORVIK_NEED_INFLUXD(server);
  const SamplePass pass;
  const TempDir queue;
  server.Stop();
  {
    const auto live = LivePush(queue.Path(), server.Url());
    for (std::int64_t r = 1; r <= 100; ++r) live->Push(RecordLines(pass, r, r));
    ASSERT_TRUE(Eventually([&] { return live->Status().retrying; }));
    EXPECT_EQ(live->Status().queued, 100);
  }
  ASSERT_TRUE(server.Start()) << server.Problem();
  const auto live = LivePush(queue.Path(), server.Url());
  EXPECT_EQ(live->Status().restored, 100);
  ASSERT_TRUE(live->WaitUntilSent(kPatience)) << live->Status().lastError;
  EXPECT_EQ(live->Status().sent, 100);
  EXPECT_EQ(TelemetryCount(server), 100);
}

TEST(LivePushTest, StoppingDoesNotWaitForAServerThatNeverAnswers) {
  ScriptedServer silent(
      {[](const ServerConnection& connection) { connection.Receive(std::chrono::seconds(20)); }});
  const TempDir queue;
  auto live = LivePush(queue.Path(), "http://127.0.0.1:" + std::to_string(silent.Port()));
  live->Push("telemetry,satellite=Morvik-1,station=local uptime=1 1773483660000\n");
  ASSERT_TRUE(Eventually([&] { return silent.Accepted() == 1; }));
  const auto start = std::chrono::steady_clock::now();
  live.reset();
  // The request would wait for its answer for two minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace morvik::testing
