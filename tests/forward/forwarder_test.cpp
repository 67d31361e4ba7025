// The sender against a local SiDS server: what it sends, what it does with every kind of
// answer, the order, a restart, a kill in the middle of sending, the bound and a prompt stop.
#include "forward/forwarder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "net/curl_poster.h"
#include "support/frame_builder.h"
#include "support/http_test_server.h"
#include "support/scripted_server.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every wait of these tests is bounded; a forwarder that works needs a small part of it.
constexpr auto kPatience = 20s;
const SidsStation kStation{"DL1ABC", 49.73145, -8.95564, 99999};
// Retries after 10 ms doubling to at most 80 ms.
constexpr ForwardTimings kQuick{
    .firstRetry = 10ms, .longestRetry = 80ms, .longestRetryAfter = std::chrono::hours(1)};

ForwardedFrame Frame(int n) {
  return ForwardedFrame{
      "2026-12-14 19:48:40.123",
      {0x86, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), 0x03, 0xF0}};
}

std::vector<ForwardedFrame> Frames(int first, int last) {
  std::vector<ForwardedFrame> frames;
  for (int n = first; n <= last; ++n) frames.push_back(Frame(n));
  return frames;
}

// The number of the frame a request carries, -1 for a request without one of these frames.
int FrameNumberIn(const HttpRequest& request) {
  const std::size_t start = request.body.find("&frame=");
  if (start == std::string::npos) return -1;
  const std::string hex = request.body.substr(start + 7, 10);
  if (hex.size() != 10 || !hex.starts_with("86") || !hex.ends_with("03F0")) return -1;
  return std::stoi(hex.substr(2, 4), nullptr, 16);
}

std::vector<int> FrameNumbersIn(const std::vector<HttpRequest>& requests) {
  std::vector<int> numbers;
  for (const HttpRequest& request : requests) numbers.push_back(FrameNumberIn(request));
  return numbers;
}

std::string LocalUrl(std::uint16_t port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/api/telemetry/";
}

ForwardJournal OpenedJournal(const std::string& folder, const JournalLimits& limits = {}) {
  auto opened = ForwardJournal::Open(folder, limits);
  if (auto* problem = std::get_if<JournalProblem>(&opened)) {
    ADD_FAILURE() << problem->path << ": " << problem->error.description;
    std::abort();
  }
  return std::move(std::get<ForwardJournal>(opened));
}

std::unique_ptr<Forwarder> Start(const std::string& folder, const std::string& url,
                                 const ForwardTimings& timings = kQuick,
                                 const JournalLimits& limits = {}) {
  CurlPosterSettings loopback;
  loopback.proxy = "";
  return std::make_unique<Forwarder>(OpenedJournal(folder, limits),
                                     std::make_unique<CurlPoster>(loopback), url, kStation,
                                     timings);
}

template <typename Predicate>
bool Shows(const Forwarder& forwarder, Predicate wanted) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (wanted(forwarder.Status())) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

void Enqueue(Forwarder& forwarder, const std::vector<ForwardedFrame>& frames) {
  const std::optional<IoError> error = forwarder.Enqueue(frames);
  EXPECT_FALSE(error) << error->description;
}

TEST(Forwarder, SendsEveryFrameOnceInOrderWithItsFields) {
  TempDir dir;
  HttpTestServer server({Reply(201)});
  const auto forwarder = Start(dir.Path(), server.Url());
  Enqueue(*forwarder, Frames(1, 2));
  Enqueue(*forwarder, Frames(3, 3));
  Enqueue(*forwarder, Frames(4, 6));
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  const std::vector<HttpRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 6u);
  for (int n = 1; n <= 6; ++n) {
    const auto expected = BuildSidsRequest(server.Url(), kStation, Frame(n));
    ASSERT_TRUE(expected);
    EXPECT_EQ(requests[n - 1].method, "POST");
    EXPECT_EQ(requests[n - 1].body, expected->body);
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(server.Port()) + requests[n - 1].target,
              expected->url);
  }
  const ForwardStatus status = forwarder->Status();
  EXPECT_EQ(status.queued, 6);
  EXPECT_EQ(status.sent, 6);
  EXPECT_EQ(status.pending, 0u);
  EXPECT_EQ(status.Dropped(), 0);
  EXPECT_EQ(status.retries, 0);
  EXPECT_EQ(server.Connections(), 1);
}

enum class Outcome { kSent, kDropped, kRetried };

struct AnswerCase {
  const char* name;
  HttpReply reply;
  Outcome outcome;
  std::string reason;  // in the dropped log or the last error
};

// Frame 1 gets the answer of the case, everything after it a 201.
TEST(Forwarder, SendsDropsOrRetriesByTheAnswer) {
  const AnswerCase cases[] = {
      {"201", Reply(201), Outcome::kSent, ""},
      {"200", Reply(200, "{\"ok\": true}"), Outcome::kSent, ""},
      {"204", Reply(204), Outcome::kSent, ""},
      {"400", Reply(400, "  unknown satellite 99999\r\nsecond line"), Outcome::kDropped,
       "400 Bad Request: unknown satellite 99999"},
      {"404", Reply(404), Outcome::kDropped, "404 Not Found"},
      {"403 with a body of control bytes", Reply(403, "no\x01way\xE9"), Outcome::kDropped,
       "403 Forbidden: no?way?"},
      {"408", Reply(408), Outcome::kRetried, "408 Request Timeout"},
      {"429", Reply(429, "slow down"), Outcome::kRetried, "429 Too Many Requests: slow down"},
      {"500", Reply(500, "oops"), Outcome::kRetried, "500 Internal Server Error: oops"},
      {"503", Reply(503), Outcome::kRetried, "503 Service Unavailable"},
      {"301", Reply(301, "", {{"Location", "https://127.0.0.1:9/"}}), Outcome::kRetried,
       "301 Moved Permanently"},
      {"a closed connection", ClosedWithoutAnswer(), Outcome::kRetried, "Empty reply from server"},
  };
  for (const AnswerCase& c : cases) {
    TempDir dir;
    HttpTestServer server({c.reply, Reply(201)});
    const auto forwarder = Start(dir.File("forward"), server.Url());
    Enqueue(*forwarder, Frames(1, 2));
    ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience)) << c.name;
    const ForwardStatus status = forwarder->Status();
    const std::vector<int> sentFrames = FrameNumbersIn(server.Requests());
    switch (c.outcome) {
      case Outcome::kSent:
        EXPECT_EQ(sentFrames, (std::vector{1, 2})) << c.name;
        EXPECT_EQ(status.sent, 2) << c.name;
        EXPECT_EQ(status.lastError, "") << c.name;
        break;
      case Outcome::kDropped:
        EXPECT_EQ(sentFrames, (std::vector{1, 2})) << c.name;
        EXPECT_EQ(status.sent, 1) << c.name;
        EXPECT_EQ(status.rejected, 1) << c.name;
        EXPECT_EQ(status.lastError, c.reason) << c.name;
        EXPECT_EQ(ReadFile(dir.File("forward/dropped.txt")),
                  "2026-12-14 19:48:40.123 | 86000103F0 | " + c.reason + "\r\n")
            << c.name;
        break;
      case Outcome::kRetried:
        EXPECT_EQ(sentFrames, (std::vector{1, 1, 2})) << c.name;
        EXPECT_EQ(status.sent, 2) << c.name;
        EXPECT_EQ(status.retries, 1) << c.name;
        EXPECT_EQ(status.rejected, 0) << c.name;
        EXPECT_NE(status.lastError.find(c.reason), std::string::npos)
            << c.name << ": " << status.lastError;
        EXPECT_EQ(ReadFile(dir.File("forward/dropped.txt")), "") << c.name;
        break;
    }
    EXPECT_EQ(status.pending, 0u) << c.name;
  }
}

TEST(Forwarder, FramesWaitBehindTheOldestUntilItIsSent) {
  TempDir dir;
  // libcurl tries a request again by itself when a connection it kept open is found closed, so
  // the closed connection comes first, on a connection of its own.
  HttpTestServer server({ClosedWithoutAnswer(), Reply(503), Reply(500), Reply(201)});
  const auto forwarder = Start(dir.Path(), server.Url());
  Enqueue(*forwarder, Frames(1, 3));
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(FrameNumbersIn(server.Requests()), (std::vector{1, 1, 1, 1, 2, 3}));
  EXPECT_EQ(forwarder->Status().retries, 3);
}

TEST(Forwarder, AClosedPortIsTriedAgainUntilTheServerListens) {
  TempDir dir;
  const std::uint16_t port = UnusedPort();
  const auto forwarder = Start(dir.Path(), LocalUrl(port));
  Enqueue(*forwarder, Frames(1, 2));
  ASSERT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.retries >= 3; }));
  ForwardStatus status = forwarder->Status();
  EXPECT_NE(status.lastError.find("onnect"), std::string::npos) << status.lastError;
  EXPECT_EQ(status.pending, 2u);
  EXPECT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.waiting; }));
  HttpTestServer server({Reply(201)}, port);
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(FrameNumbersIn(server.Requests()), (std::vector{1, 2}));
  status = forwarder->Status();
  EXPECT_EQ(status.sent, 2);
  EXPECT_FALSE(status.waiting);
}

TEST(Forwarder, WaitsAsLongAsRetryAfterAsks) {
  TempDir dir;
  HttpTestServer server({Reply(429, "", {{"Retry-After", "1"}}), Reply(201)});
  const auto forwarder = Start(dir.Path(), server.Url());
  Enqueue(*forwarder, Frames(1, 1));
  ASSERT_TRUE(server.WaitForRequests(1, kPatience));
  const auto refused = Clock::now();
  ASSERT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.waiting; }));
  EXPECT_GE(forwarder->Status().retryAt - refused, 900ms);
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_GE(Clock::now() - refused, 900ms);
  EXPECT_EQ(server.RequestCount(), 2u);
}

// A server asking for a day is waited for at most longestRetryAfter.
TEST(Forwarder, WaitsNoLongerThanItsLongestRetryAfter) {
  TempDir dir;
  HttpTestServer server({Reply(503, "", {{"Retry-After", "86400"}}), Reply(201)});
  ForwardTimings timings = kQuick;
  timings.longestRetryAfter = 300ms;
  const auto forwarder = Start(dir.Path(), server.Url(), timings);
  Enqueue(*forwarder, Frames(1, 1));
  ASSERT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.waiting; }));
  EXPECT_LE(forwarder->Status().retryAt - Clock::now(), 300ms);
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(forwarder->Status().sent, 1);
}

TEST(Forwarder, FramesQueuedBeforeARestartAreSentAfterIt) {
  TempDir dir;
  const std::uint16_t port = UnusedPort();
  {
    const auto forwarder = Start(dir.Path(), LocalUrl(port));
    Enqueue(*forwarder, Frames(1, 2));
    Enqueue(*forwarder, Frames(3, 3));
    ASSERT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.retries >= 1; }));
  }
  HttpTestServer server({Reply(201)}, port);
  const auto forwarder = Start(dir.Path(), LocalUrl(port));
  EXPECT_EQ(forwarder->Status().restored, 3u);
  Enqueue(*forwarder, Frames(4, 4));
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(FrameNumbersIn(server.Requests()), (std::vector{1, 2, 3, 4}));
}

TEST(Forwarder, StopsAtOnceDuringAPostAndKeepsItsFrame) {
  TempDir dir;
  HttpTestServer server({HeldReply(60s)});
  const auto started = Clock::now();
  {
    const auto forwarder = Start(dir.Path(), server.Url());
    Enqueue(*forwarder, Frames(1, 1));
    ASSERT_TRUE(server.WaitForRequests(1, kPatience));
    ASSERT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.posting; }));
  }
  // Well before the server would answer.
  EXPECT_LT(Clock::now() - started, 30s);
  EXPECT_EQ(OpenedJournal(dir.Path()).Recovery().restored, 1u);
}

TEST(Forwarder, StopsAtOnceDuringAWait) {
  TempDir dir;
  HttpTestServer server({Reply(503, "", {{"Retry-After", "3600"}})});
  const auto started = Clock::now();
  {
    const auto forwarder = Start(dir.Path(), server.Url());
    Enqueue(*forwarder, Frames(1, 1));
    ASSERT_TRUE(Shows(*forwarder, [](const ForwardStatus& s) { return s.waiting; }));
  }
  EXPECT_LT(Clock::now() - started, 30s);
  EXPECT_EQ(OpenedJournal(dir.Path()).Recovery().restored, 1u);
}

TEST(Forwarder, FramesItCannotSendAreLoggedAndNeverQueued) {
  TempDir dir;
  HttpTestServer server({Reply(201)});
  const auto forwarder = Start(dir.Path(), server.Url());
  Enqueue(
      *forwarder,
      {ForwardedFrame{"10:22:00", {0x01}}, Frame(1), ForwardedFrame{"2026-12-14 19:48:41.000", {}},
       ForwardedFrame{"2026-12-14 19:48:42.000", std::vector<std::uint8_t>(65537)}, Frame(2)});
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(FrameNumbersIn(server.Requests()), (std::vector{1, 2}));
  const ForwardStatus status = forwarder->Status();
  EXPECT_EQ(status.queued, 2);
  EXPECT_EQ(status.unusable, 3);
  EXPECT_EQ(status.Dropped(), 3);
  const std::string log = ReadFile(dir.File("dropped.txt"));
  EXPECT_TRUE(
      log.starts_with("10:22:00 | 01 | no reception time\r\n"
                      "2026-12-14 19:48:41.000 |  | an empty frame\r\n"
                      "2026-12-14 19:48:42.000 | 0000"))
      << log;
  EXPECT_TRUE(log.ends_with(" | a frame longer than 65536 bytes\r\n"));
}

TEST(Forwarder, AFullQueueDropsTheOldestAndCountsThem) {
  TempDir dir;
  const std::uint16_t port = UnusedPort();
  {
    const auto forwarder = Start(dir.Path(), LocalUrl(port), kQuick, {.most = 2});
    for (int n = 1; n <= 5; ++n) Enqueue(*forwarder, Frames(n, n));
    const ForwardStatus status = forwarder->Status();
    EXPECT_EQ(status.pushedOut, 3);
    EXPECT_EQ(status.pending, 2u);
    EXPECT_EQ(status.Dropped(), 3);
  }
  EXPECT_EQ(ReadFile(dir.File("dropped.txt")),
            "2026-12-14 19:48:40.123 | 86000103F0 | queue full\r\n"
            "2026-12-14 19:48:40.123 | 86000203F0 | queue full\r\n"
            "2026-12-14 19:48:40.123 | 86000303F0 | queue full\r\n");
  HttpTestServer server({Reply(201)}, port);
  const auto forwarder = Start(dir.Path(), LocalUrl(port), kQuick, {.most = 2});
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(FrameNumbersIn(server.Requests()), (std::vector{4, 5}));
}

// The frame being sent is pushed out by newer ones; its late answer counts it neither sent nor
// twice dropped, and the next frame goes on.
TEST(Forwarder, AFramePushedOutWhileBeingSentIsCountedOnce) {
  TempDir dir;
  HttpTestServer server({HeldReply(300ms), Reply(201)});
  const auto forwarder = Start(dir.Path(), server.Url(), kQuick, {.most = 1});
  Enqueue(*forwarder, Frames(1, 1));
  ASSERT_TRUE(server.WaitForRequests(1, kPatience));
  Enqueue(*forwarder, Frames(2, 2));
  ASSERT_TRUE(forwarder->WaitUntilEmpty(Clock::now() + kPatience));
  EXPECT_EQ(FrameNumbersIn(server.Requests()), (std::vector{1, 2}));
  const ForwardStatus status = forwarder->Status();
  EXPECT_EQ(status.pushedOut, 1);
  EXPECT_EQ(status.sent, 1);
  EXPECT_EQ(status.queued, 2);
}

// A program killed while it queues and sends loses no frame it had queued: read back, every one
// was answered with a 201 or is still pending, in order.
TEST(Forwarder, AKillWhileSendingLosesNoQueuedFrame) {
  TempDir dir;
  const std::string folder = dir.File("forward");
  const std::uint16_t port = UnusedPort();
  constexpr int kAnswered = 40;
  int reports[2];
  ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(reports[0]);
    auto opened = ForwardJournal::Open(folder);
    if (!std::holds_alternative<ForwardJournal>(opened)) ::_exit(2);
    CurlPosterSettings loopback;
    loopback.proxy = "";
    Forwarder forwarder(std::move(std::get<ForwardJournal>(opened)),
                        std::make_unique<CurlPoster>(loopback), LocalUrl(port), kStation, kQuick);
    for (int n = 1; n <= 5000; ++n) {
      if (forwarder.Enqueue(Frames(n, n))) ::_exit(3);
      if (::write(reports[1], &n, sizeof n) != sizeof n) ::_exit(4);
    }
    for (;;) ::pause();
  }
  ::close(reports[1]);
  HttpTestServer server(
      [](const HttpRequest&, std::size_t index) {
        return index < kAnswered ? Reply(201) : HeldReply(60s);
      },
      port);
  // Killed once it is held by the server and has queued a few hundred frames.
  int lastQueued = 0;
  const auto deadline = Clock::now() + kPatience;
  while ((lastQueued < 300 || server.RequestCount() <= kAnswered) && Clock::now() < deadline) {
    pollfd poll{reports[0], POLLIN, 0};
    if (::poll(&poll, 1, 10) > 0) {
      int n = 0;
      if (::read(reports[0], &n, sizeof n) == sizeof n) lastQueued = n;
    }
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
  for (int n = 0; ::read(reports[0], &n, sizeof n) == sizeof n;) lastQueued = n;
  ::close(reports[0]);
  ASSERT_GE(lastQueued, 300);
  ASSERT_GT(server.RequestCount(), static_cast<std::size_t>(kAnswered));

  std::set<int> answered;
  const std::vector<int> requested = FrameNumbersIn(server.Requests());
  for (int i = 0; i < kAnswered; ++i) answered.insert(requested[i]);
  ForwardJournal journal = OpenedJournal(folder);
  EXPECT_EQ(journal.Recovery().damagedBytes, 0);
  std::vector<int> pending;
  while (journal.PendingCount() > 0) {
    auto oldest = journal.Oldest();
    ASSERT_TRUE(std::holds_alternative<PendingFrame>(oldest));
    const PendingFrame& frame = std::get<PendingFrame>(oldest);
    pending.push_back(frame.frame.ax25[1] << 8 | frame.frame.ax25[2]);
    EXPECT_EQ(frame.frame, Frame(pending.back()));
    EXPECT_EQ(frame.station, kStation);
    ASSERT_FALSE(journal.MarkSent(frame.sequence));
  }
  ASSERT_FALSE(pending.empty());
  // In order and without a gap, from the first frame not answered on.
  for (std::size_t i = 1; i < pending.size(); ++i) EXPECT_EQ(pending[i], pending[i - 1] + 1);
  EXPECT_GE(pending.back(), lastQueued);
  for (int n = 1; n <= lastQueued; ++n) {
    EXPECT_TRUE(answered.contains(n) || (n >= pending.front() && n <= pending.back()))
        << "frame " << n << " lost";
  }
}

}  // namespace
}  // namespace morvik::testing
