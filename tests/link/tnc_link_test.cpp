// The live link against servers that misbehave as TNCs and networks do, and a serial TNC on a
// pseudo-terminal.
#include "link/tnc_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_builder.h"
#include "support/scripted_server.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kArrival = 1765659661;
// Every wait of these tests is bounded; a link that works needs a small part of it.
constexpr auto kPatience = 20s;

Bytes Kiss(const Bytes& payload) {
  return KissRecording().Frame(payload).Data();
}

Bytes Payload(std::uint8_t n) {
  return {0x41, n, 0xC0, 0xDB, n};
}

Bytes Received(std::uint8_t n) {
  Bytes frame{0x00};
  const Bytes payload = Payload(n);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// The link's waits made short, so that retries and silence are seen in seconds: retries after
// 250 ms doubling to at most 1 s (the TNCs of these tests are all on this machine), and keepalive
// probing a silent peer after 1 s.
constexpr LinkTimings kQuick{.firstRetry = 250ms,
                             .longestRetry = 1000ms,
                             .longestLocalRetry = 1000ms,
                             .connectTimeout = 5s,
                             .keepaliveIdleSeconds = 1,
                             .keepaliveIntervalSeconds = 1,
                             .keepaliveProbes = 2};

std::unique_ptr<TncLink> Connect(const std::string& url) {
  return std::make_unique<TncLink>(
      std::get<LinkUrl>(ParseLinkUrl(url)), std::nullopt, [] { return kArrival; }, kQuick);
}

std::string Local(std::string_view scheme, std::uint16_t port) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
}

// The frames that arrive until count have come or the patience ends.
std::vector<Bytes> FramesArriving(TncLink& link, std::size_t count) {
  std::vector<Bytes> frames;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (frames.size() < count && std::chrono::steady_clock::now() < deadline) {
    link.Mailbox().WaitForFrames(deadline);
    for (ArrivedFrame& frame : link.Mailbox().TakeFrames()) frames.push_back(frame.bytes);
  }
  return frames;
}

template <typename Predicate>
bool Shows(TncLink& link, Predicate wanted) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (wanted(link.Mailbox().Status())) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool BecomesState(TncLink& link, LinkState state) {
  return Shows(link, [state](const LinkStatus& status) { return status.state == state; });
}

TEST(TncLink, TakesKissFramesInAnyPiecesAndSendsNothing) {
  Bytes sentByLink;
  {
    Bytes stream = BytesOf("cmd:");
    for (std::uint8_t n = 1; n <= 3; ++n) {
      const Bytes frame = Kiss(Payload(n));
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    ScriptedServer server({[&](const ServerConnection& connection) {
      for (const std::uint8_t byte : stream) connection.Send({byte});
      sentByLink = connection.Receive(300ms);
    }});
    const auto link = Connect(Local("kiss-tcp", server.Port()));
    EXPECT_EQ(FramesArriving(*link, 3),
              (std::vector<Bytes>{Received(1), Received(2), Received(3)}));
    EXPECT_EQ(link->Mailbox().Status().state, LinkState::kConnected);
  }
  EXPECT_TRUE(sentByLink.empty()) << HexText(sentByLink);
}

// A frame cut by a drop is discarded; every other frame arrives once, after one reconnect.
TEST(TncLink, DropInsideAFrameLosesOnlyThatFrame) {
  const Bytes first = Kiss(Payload(1));
  const Bytes cut = Kiss(Payload(2));
  const Bytes again = Kiss(Payload(3));
  ScriptedServer server({[&](const ServerConnection& connection) {
                           Bytes stream = first;
                           stream.insert(stream.end(), cut.begin(), cut.begin() + 4);
                           connection.Send(stream);
                           std::this_thread::sleep_for(100ms);
                           connection.Drop();
                         },
                         [&](const ServerConnection& connection) {
                           // The tail of the cut frame, as a TNC that lost track would send it.
                           Bytes stream(cut.begin() + 4, cut.end());
                           stream.insert(stream.end(), again.begin(), again.end());
                           connection.Send(stream);
                         }});
  const auto link = Connect(Local("kiss-tcp", server.Port()));
  EXPECT_EQ(FramesArriving(*link, 2), (std::vector<Bytes>{Received(1), Received(3)}));
  EXPECT_EQ(server.Accepted(), 2);
  EXPECT_EQ(link->Mailbox().Status().reconnects, 1);
  EXPECT_EQ(link->Mailbox().Status().state, LinkState::kConnected);
}

TEST(TncLink, RefusedConnectionIsTriedAgain) {
  const std::uint16_t port = UnusedPort();
  const auto link = Connect(Local("kiss-tcp", port));
  ASSERT_TRUE(BecomesState(*link, LinkState::kRetrying));
  const LinkStatus status = link->Mailbox().Status();
  EXPECT_FALSE(status.reason.empty());
  EXPECT_LE(status.retryAt - std::chrono::steady_clock::now(), 1s);
  ScriptedServer server(
      {[&](const ServerConnection& connection) { connection.Send(Kiss(Payload(7))); }}, port);
  EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(7)});
  EXPECT_EQ(link->Mailbox().Status().reconnects, 0);
}

TEST(TncLink, WaitsAsAUserMeetsThem) {
  const LinkTimings timings;
  EXPECT_EQ(timings.firstRetry, 1s);
  EXPECT_EQ(timings.longestRetry, 30s);
  EXPECT_EQ(timings.longestLocalRetry, 2s);
  EXPECT_EQ(timings.connectTimeout, 20s);
  EXPECT_EQ(timings.workingAfter, 10s);
  // A dead peer is found after about two minutes.
  EXPECT_EQ(
      timings.keepaliveIdleSeconds + timings.keepaliveIntervalSeconds * timings.keepaliveProbes,
      120);
}

// When the link plans each attempt, as it tells it while retrying: this does not depend on how
// quickly the test looks.
std::vector<std::chrono::steady_clock::time_point> PlannedAttempts(TncLink& link,
                                                                   std::size_t count) {
  std::vector<std::chrono::steady_clock::time_point> planned;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (planned.size() < count && std::chrono::steady_clock::now() < deadline) {
    const LinkStatus status = link.Mailbox().Status();
    if (status.state == LinkState::kRetrying &&
        (planned.empty() || status.retryAt != planned.back())) {
      planned.push_back(status.retryAt);
    }
    std::this_thread::sleep_for(5ms);
  }
  return planned;
}

// A refused connection fails within moments; the slack is for a busy machine.
constexpr auto kSlack = 800ms;

// The waits between the planned attempts are these, each within the slack.
void ExpectWaits(const std::vector<std::chrono::steady_clock::time_point>& planned,
                 const std::vector<std::chrono::milliseconds>& waits) {
  ASSERT_EQ(planned.size(), waits.size() + 1);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    const auto gap = planned[i + 1] - planned[i];
    EXPECT_GE(gap, waits[i]) << "wait " << i + 2;
    EXPECT_LT(gap, waits[i] + kSlack) << "wait " << i + 2;
  }
}

// Each wait after a failed attempt is twice the one before, at most the longest.
TEST(TncLink, WaitBetweenAttemptsDoublesUpToTheLongest) {
  const auto started = std::chrono::steady_clock::now();
  const auto link = Connect(Local("kiss-tcp", UnusedPort()));
  const auto planned = PlannedAttempts(*link, 4);
  ASSERT_EQ(planned.size(), 4u);
  EXPECT_GE(planned[0] - started, 250ms);
  EXPECT_LT(planned[0] - started, 250ms + kSlack);
  ExpectWaits(planned, {500ms, 1000ms, 1000ms});
}

// A TNC on this machine, named by address or by name, or on a serial port is back moments after
// a restart: it never waits the longer back-off of a TNC across a network.
TEST(TncLink, TncOnThisMachineOrASerialPortWaitsAtMostTheLocalLongest) {
  LinkTimings timings = kQuick;
  timings.longestRetry = 60s;
  timings.longestLocalRetry = 500ms;
  for (const std::string& url : {"kiss-tcp://localhost:" + std::to_string(UnusedPort()),
                                 std::string("kiss-serial:/nonexistent/ttyUSB9")}) {
    SCOPED_TRACE(url);
    TncLink link(
        std::get<LinkUrl>(ParseLinkUrl(url)), std::nullopt, [] { return kArrival; }, timings);
    ExpectWaits(PlannedAttempts(link, 4), {500ms, 500ms, 500ms});
  }
}

// "localhost" is this machine also where no hosts file names it and its lookup fails, as in a
// minimal system: its waits are those of a TNC on this machine.
TEST(TncLink, LocalhostIsThisMachineEvenWhenItsLookupFails) {
  LinkTimings timings = kQuick;
  timings.longestRetry = 60s;
  timings.longestLocalRetry = 500ms;
  const LookUpHost notFound = [](const char*, const char*, const addrinfo*, addrinfo**) {
    return EAI_NONAME;
  };
  TncLink link(
      std::get<LinkUrl>(ParseLinkUrl("kiss-tcp://LocalHost.:8001")), std::nullopt,
      [] { return kArrival; }, timings, notFound);
  ExpectWaits(PlannedAttempts(link, 4), {500ms, 500ms, 500ms});
}

// A TNC that accepts and drops every connection at once is not ready: its connections are no
// reason to try again sooner, and the waits double as after refusals.
TEST(TncLink, TncThatDropsEveryConnectionAtOnceIsTriedLessOftenEachTime) {
  const ScriptedServer::Step dropAtOnce = [](const ServerConnection& connection) {
    connection.Drop();
  };
  ScriptedServer server(std::vector<ScriptedServer::Step>(6, dropAtOnce));
  const auto link = Connect(Local("kiss-tcp", server.Port()));
  const auto planned = PlannedAttempts(*link, 4);
  ExpectWaits(planned, {500ms, 1000ms, 1000ms});
  EXPECT_GE(server.Accepted(), 4) << "dropped connections, not refusals";
}

// What is left of each wait between attempts when the test first sees it: at most the wait the
// link planned, and less only by how late the test looked.
std::vector<std::chrono::steady_clock::duration> WaitsSeen(TncLink& link, std::size_t count) {
  std::vector<std::chrono::steady_clock::duration> seen;
  std::chrono::steady_clock::time_point planned{};
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
    const LinkStatus status = link.Mailbox().Status();
    if (status.state == LinkState::kRetrying && status.retryAt != planned) {
      planned = status.retryAt;
      seen.push_back(planned - std::chrono::steady_clock::now());
    }
    std::this_thread::sleep_for(2ms);
  }
  return seen;
}

// A connection that brought a frame, or stayed up long enough, was a TNC at work: after it drops
// the waits start again from the first.
TEST(TncLink, ConnectionThatWorkedStartsTheWaitsAgainFromTheFirst) {
  struct Case {
    const char* name;
    ScriptedServer::Step working;
  };
  const Case cases[] = {{"brought a frame",
                         [](const ServerConnection& connection) {
                           connection.Send(Kiss(Payload(1)));
                           connection.Drop();
                         }},
                        {"stayed up", [](const ServerConnection& connection) {
                           connection.Receive(400ms);
                           connection.Drop();
                         }}};
  const ScriptedServer::Step dropAtOnce = [](const ServerConnection& connection) {
    connection.Drop();
  };
  LinkTimings timings = kQuick;
  timings.workingAfter = 200ms;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ScriptedServer server({dropAtOnce, dropAtOnce, test.working, dropAtOnce, dropAtOnce});
    TncLink link(
        std::get<LinkUrl>(ParseLinkUrl(Local("kiss-tcp", server.Port()))), std::nullopt,
        [] { return kArrival; }, timings);
    // Planned: 250 ms, 500 ms, then 250 ms after the connection that worked, and 500 ms.
    const auto seen = WaitsSeen(link, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_GT(seen[1], 250ms) << "a connection dropped at once does not count";
    EXPECT_LE(seen[2], 250ms) << "the first wait again";
    EXPECT_GT(seen[3], 250ms) << "doubling again";
  }
}

// The link notes when it went down, by its clock, and keeps that time over every attempt that
// fails after it; once connected it is not down, and a later drop is a new time.
TEST(TncLink, LinkThatIsDownKeepsTheTimeItWentDown) {
  std::atomic<std::int64_t> readings = 0;
  const std::uint16_t port = UnusedPort();
  const auto link = std::make_unique<TncLink>(
      std::get<LinkUrl>(ParseLinkUrl(Local("kiss-tcp", port))), std::nullopt,
      [&readings] { return kArrival + readings++; }, kQuick);
  EXPECT_FALSE(link->Mailbox().Status().downSince) << "connecting is not down";
  ASSERT_TRUE(BecomesState(*link, LinkState::kRetrying));
  const auto firstWait = link->Mailbox().Status().retryAt;
  ASSERT_TRUE(Shows(*link, [&](const LinkStatus& status) {
    return status.state == LinkState::kRetrying && status.retryAt != firstWait;
  })) << "a second attempt failed";
  EXPECT_EQ(link->Mailbox().Status().downSince, kArrival);
  {
    ScriptedServer server({[&](const ServerConnection& connection) {
                            connection.Receive(1500ms);
                            connection.Drop();
                          }},
                          port);
    ASSERT_TRUE(BecomesState(*link, LinkState::kConnected));
    EXPECT_FALSE(link->Mailbox().Status().downSince);
    ASSERT_TRUE(BecomesState(*link, LinkState::kRetrying));
    EXPECT_EQ(link->Mailbox().Status().downSince, kArrival + 1);
  }
}

// "Reconnect now" does not wait out the wait between attempts: with a wait of a minute, the link
// is back in moments.
TEST(TncLink, ReconnectNowTriesAtOnceInsteadOfAfterTheWait) {
  LinkTimings slow = kQuick;
  slow.firstRetry = 60s;
  slow.longestRetry = 60s;
  const std::uint16_t port = UnusedPort();
  const auto link = std::make_unique<TncLink>(
      std::get<LinkUrl>(ParseLinkUrl(Local("kiss-tcp", port))), std::nullopt,
      [] { return kArrival; }, slow);
  ASSERT_TRUE(BecomesState(*link, LinkState::kRetrying));
  ScriptedServer server(
      {[&](const ServerConnection& connection) { connection.Send(Kiss(Payload(3))); }}, port);
  const auto asked = std::chrono::steady_clock::now();
  link->ReconnectNow();
  EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(3)});
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 30s);
  EXPECT_EQ(link->Mailbox().Status().state, LinkState::kConnected);
  EXPECT_FALSE(link->Mailbox().Status().downSince);
  EXPECT_EQ(link->Mailbox().Status().reconnects, 0) << "the first connection";
}

// A connected link makes its connection anew, as when a TNC across a network went away without a
// word; frames already taken stay, and the new connection's come after them.
TEST(TncLink, ReconnectNowMakesAConnectedLinkConnectAnew) {
  ScriptedServer server(
      {[&](const ServerConnection& connection) {
         connection.Send(Kiss(Payload(1)));
         connection.Receive(5s);  // until the link leaves
       },
       [&](const ServerConnection& connection) { connection.Send(Kiss(Payload(2))); }});
  const auto link = Connect(Local("kiss-tcp", server.Port()));
  EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(1)});
  link->ReconnectNow();
  EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(2)});
  EXPECT_EQ(server.Accepted(), 2);
  EXPECT_EQ(link->Mailbox().Status().reconnects, 1);
  EXPECT_FALSE(link->Mailbox().Status().downSince) << "never down";
}

// A lookup of a host name that blocks until the test releases it, as with a resolver that does
// not answer, without the machine's network. Released, it answers with 127.0.0.1 and the port
// asked for; unreleased, it gives up after the patience, so that a link that waited for it fails
// its test instead of hanging.
class HeldLookup {
 public:
  LookUpHost Function() const {
    return
        [held = held_](const char*, const char* service, const addrinfo* hints, addrinfo** found) {
          std::unique_lock lock(held->mutex);
          ++held->calls;
          held->changed.notify_all();
          held->changed.wait_for(lock, kPatience, [&] { return held->released; });
          ++held->answered;
          return ::getaddrinfo("127.0.0.1", service, hints, found);
        };
  }

  bool WaitForCalls(int calls) const {
    std::unique_lock lock(held_->mutex);
    return held_->changed.wait_for(lock, kPatience, [&] { return held_->calls >= calls; });
  }
  int Calls() const {
    const std::lock_guard lock(held_->mutex);
    return held_->calls;
  }
  int Answered() const {
    const std::lock_guard lock(held_->mutex);
    return held_->answered;
  }
  void Release() {
    const std::lock_guard lock(held_->mutex);
    held_->released = true;
    held_->changed.notify_all();
  }
  // Whether every lookup has ended and let go of everything it was given, within the patience.
  bool AllEnded() const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (held_.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    return held_.use_count() == 1;
  }

 private:
  struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int calls = 0;
    int answered = 0;
  };
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

// Reconnecting and ending the link return at once while the lookup of its host is blocked; the
// lookups that answer after the link has gone touch nothing of it (the asan preset runs this).
TEST(TncLink, EndingTheLinkNeverWaitsForTheLookupOfItsHost) {
  HeldLookup lookup;
  auto link = std::make_unique<TncLink>(
      std::get<LinkUrl>(ParseLinkUrl("kiss-tcp://tnc.example:8001")), std::nullopt,
      [] { return kArrival; }, kQuick, lookup.Function());
  ASSERT_TRUE(lookup.WaitForCalls(1));
  link->ReconnectNow();
  EXPECT_EQ(link->Mailbox().Status().state, LinkState::kConnecting);
  ASSERT_TRUE(lookup.WaitForCalls(2)) << "reconnecting asks anew";
  link.reset();
  EXPECT_EQ(lookup.Answered(), 0) << "the link waited for a lookup";
  lookup.Release();
  EXPECT_TRUE(lookup.AllEnded());
  EXPECT_EQ(lookup.Answered(), 2);
}

// The time for an answer includes the lookup: a lookup that does not answer fails the attempt
// in that time, and the attempts after it wait for the same lookup instead of asking again.
// Its late answer is taken.
TEST(TncLink, LookupThatDoesNotAnswerFailsTheAttemptInTheTimeForAnAnswer) {
  ScriptedServer server(
      {[](const ServerConnection& connection) { connection.Send(Kiss(Payload(4))); }});
  HeldLookup lookup;
  LinkTimings timings = kQuick;
  timings.connectTimeout = 300ms;
  TncLink link(
      std::get<LinkUrl>(ParseLinkUrl("kiss-tcp://tnc.example:" + std::to_string(server.Port()))),
      std::nullopt, [] { return kArrival; }, timings, lookup.Function());
  ASSERT_TRUE(BecomesState(link, LinkState::kRetrying));
  EXPECT_EQ(link.Mailbox().Status().reason, "no answer within 1 s");
  const auto firstWait = link.Mailbox().Status().retryAt;
  ASSERT_TRUE(Shows(link, [&](const LinkStatus& status) {
    return status.state == LinkState::kRetrying && status.retryAt != firstWait;
  })) << "a second attempt failed";
  EXPECT_EQ(lookup.Calls(), 1);
  lookup.Release();
  EXPECT_EQ(FramesArriving(link, 1), std::vector<Bytes>{Received(4)});
}

// An address is not looked up.
TEST(TncLink, AddressOfTheTncNeedsNoLookup) {
  for (const std::string& url :
       {Local("kiss-tcp", UnusedPort()), "kiss-tcp://[::1]:" + std::to_string(UnusedPort())}) {
    SCOPED_TRACE(url);
    HeldLookup lookup;
    TncLink link(
        std::get<LinkUrl>(ParseLinkUrl(url)), std::nullopt, [] { return kArrival; }, kQuick,
        lookup.Function());
    ASSERT_TRUE(BecomesState(link, LinkState::kRetrying)) << "the attempt has ended";
    EXPECT_EQ(lookup.Calls(), 0);
  }
}

// A serial port is closed and opened again: its frames keep coming.
TEST(TncLink, ReconnectNowOpensTheSerialPortAgain) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const auto link = Connect(std::string("kiss-serial:") + ::ptsname(master));
  ASSERT_TRUE(BecomesState(*link, LinkState::kConnected));
  link->ReconnectNow();
  EXPECT_EQ(link->Mailbox().Status().state, LinkState::kConnected)
      << link->Mailbox().Status().reason;
  EXPECT_EQ(link->Mailbox().Status().reconnects, 1);
  const Bytes stream = Kiss(Payload(6));
  ASSERT_EQ(::write(master, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
  EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(6)});
  ::close(master);
}

// Nothing arrives between passes: a silent TNC is never dropped, also when keepalive has probed
// it several times over.
TEST(TncLink, SilentServerStaysConnectedWhileKeepaliveProbes) {
  ScriptedServer server({[&](const ServerConnection& connection) {
    std::this_thread::sleep_for(6s);
    connection.Send(Kiss(Payload(9)));
  }});
  const auto link = Connect(Local("kiss-tcp", server.Port()));
  ASSERT_TRUE(BecomesState(*link, LinkState::kConnected));
  link->Mailbox().WaitForFrames(std::chrono::steady_clock::now() + kPatience);
  EXPECT_EQ(link->Mailbox().TakeFrames().size(), 1u);
  EXPECT_EQ(link->Mailbox().Status().state, LinkState::kConnected);
  EXPECT_EQ(link->Mailbox().Status().reconnects, 0);
  EXPECT_EQ(server.Accepted(), 1);
}

Bytes Agw(char kind, const Bytes& data) {
  Bytes message(36, 0);
  message[4] = static_cast<std::uint8_t>(kind);
  message[28] = static_cast<std::uint8_t>(data.size());
  message.insert(message.end(), data.begin(), data.end());
  return message;
}

TEST(TncLink, AgwAsksForRawFramesOnceAndTakesThem) {
  Bytes sentByLink;
  {
    ScriptedServer server({[&](const ServerConnection& connection) {
      sentByLink = connection.Receive(500ms);
      Bytes stream = Agw('R', BytesOf("2.0"));
      const Bytes raw = Agw('K', Received(4));
      stream.insert(stream.end(), raw.begin(), raw.end());
      // The header split across writes.
      connection.Send(Bytes(stream.begin(), stream.begin() + 50));
      std::this_thread::sleep_for(50ms);
      connection.Send(Bytes(stream.begin() + 50, stream.end()));
    }});
    const auto link = Connect(Local("agw", server.Port()));
    EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(4)});
  }
  Bytes request(36, 0);
  request[4] = 'k';
  EXPECT_EQ(sentByLink, request);
}

// A server that does not speak AGWPE on an AGWPE link: the link says so and tries again, instead
// of skipping gigabytes as one message.
TEST(TncLink, StreamThatIsNotAgwpeIsReportedAndTheLinkReconnects) {
  ScriptedServer server(
      {[&](const ServerConnection& connection) {
         connection.Receive(300ms);
         connection.Send(BytesOf("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\n\r\n"));
         connection.Receive(5s);  // until the link drops the connection
       },
       [&](const ServerConnection& connection) { connection.Send(Agw('K', Received(8))); }});
  const auto link = Connect(Local("agw", server.Port()));
  ASSERT_TRUE(BecomesState(*link, LinkState::kRetrying));
  EXPECT_EQ(link->Mailbox().Status().reason.rfind("not an AGWPE stream: a message of ", 0), 0u)
      << link->Mailbox().Status().reason;
  EXPECT_EQ(FramesArriving(*link, 1), std::vector<Bytes>{Received(8)});
  EXPECT_EQ(link->Mailbox().Status().reconnects, 1);
}

TEST(TncLink, SerialTncOnAPseudoTerminal) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string device = ::ptsname(master);
  const auto link = Connect("kiss-serial:" + device + "?baud=4800");
  ASSERT_TRUE(BecomesState(*link, LinkState::kConnected));
  Bytes stream = Kiss(Payload(5));
  const Bytes second = Kiss(Payload(6));
  stream.insert(stream.end(), second.begin(), second.end());
  ASSERT_EQ(::write(master, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
  EXPECT_EQ(FramesArriving(*link, 2), (std::vector<Bytes>{Received(5), Received(6)}));
  // Nothing went the other way.
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  std::uint8_t byte = 0;
  EXPECT_LT(::read(master, &byte, 1), 1);
  ::close(master);
}

TEST(TncLink, MissingSerialDeviceIsTriedAgainWithItsReason) {
  const auto link = Connect("kiss-serial:/nonexistent/ttyUSB9");
  ASSERT_TRUE(BecomesState(*link, LinkState::kRetrying));
  EXPECT_NE(link->Mailbox().Status().reason.find("/nonexistent/ttyUSB9"), std::string::npos);
}

}  // namespace
}  // namespace morvik::testing
