// The libcurl poster against a local HTTP server: what it sends, what it reads of the answers,
// and what it refuses to do.
#include "net/curl_poster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <future>
#include <stdexcept>
#include <thread>

#include "forward/sids_request.h"
#include "support/frame_builder.h"
#include "support/http_test_server.h"
#include "support/scripted_server.h"
#include "text/program_info.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;
constexpr std::string_view kForm = "application/x-www-form-urlencoded";

// The tests talk to the loopback only, whatever proxy the environment names.
CurlPosterSettings Loopback() {
  CurlPosterSettings settings;
  settings.proxy = "";
  return settings;
}

std::string HttpDate(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

// A TLS server on 127.0.0.1 with a certificate of its own making (for 127.0.0.1, signed by no
// authority): it takes one connection and offers the certificate.
class SelfSignedTlsServer {
 public:
  SelfSignedTlsServer() {
    key_ = EVP_EC_gen("P-256");
    certificate_ = X509_new();
    X509_set_version(certificate_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate_, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate_, certificate_, nullptr, nullptr, 0);
    X509_EXTENSION* alternative =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(certificate_, alternative, -1);
    X509_EXTENSION_free(alternative);
    X509_sign(certificate_, key_, EVP_sha256());
    context_ = SSL_CTX_new(TLS_server_method());
    if (key_ == nullptr || SSL_CTX_use_certificate(context_, certificate_) != 1 ||
        SSL_CTX_use_PrivateKey(context_, key_) != 1)
      throw std::runtime_error("the TLS test server has no certificate");

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("the TLS test server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SelfSignedTlsServer() {
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(context_);
    X509_free(certificate_);
    EVP_PKEY_free(key_);
  }
  SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
  SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

  std::uint16_t Port() const { return port_; }

 private:
  void Serve() {
    pollfd poll{listener_, POLLIN, 0};
    if (::poll(&poll, 1, 20000) <= 0) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    SSL* tls = SSL_new(context_);
    SSL_set_fd(tls, connection);
    SSL_accept(tls);
    SSL_free(tls);
    ::close(connection);
  }

  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

TEST(CurlPoster, PostsTheFormWithTheSameFieldsInItsQuery) {
  HttpTestServer server({Reply(201)});
  CurlPoster poster(Loopback());
  const auto request = BuildSidsRequest(
      server.Url(), SidsStation{"DL1ABC", 49.73145, -8.95564, 99999},
      ForwardedFrame{"2026-12-14 19:48:40.123", std::vector<std::uint8_t>(600, 0xC0)});
  ASSERT_TRUE(request);
  const HttpAnswer answer = poster.Post(request->url, kForm, request->body);
  EXPECT_EQ(answer.status, 201) << answer.failure;
  ASSERT_EQ(server.RequestCount(), 1u);
  const HttpRequest received = server.Requests()[0];
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.target, "/api/telemetry/?" + request->body);
  EXPECT_EQ(received.body, request->body);
  EXPECT_EQ(received.Query(), received.body);
  EXPECT_EQ(received.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(received.Header("Content-Length"), std::to_string(request->body.size()));
  EXPECT_EQ(received.Header("User-Agent"), "morvik-decoder/" + std::string(kProgramVersion));
  // A body over 1 KiB is sent at once, without waiting for a "100 Continue".
  EXPECT_GT(received.body.size(), 1024u);
  EXPECT_EQ(received.Header("Expect"), "");
}

TEST(CurlPoster, KeepsOneConnectionForEveryPost) {
  HttpTestServer server({Reply(200)});
  CurlPoster poster(Loopback());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(poster.Post(server.Url(), kForm, "a=" + std::to_string(i)).status, 200);
  EXPECT_EQ(server.RequestCount(), 5u);
  EXPECT_EQ(server.Connections(), 1);
}

struct AnswerCase {
  const char* name;
  HttpReply reply;
  int status;
  std::optional<std::int64_t> retryAfterLeast;
  std::optional<std::int64_t> retryAfterMost;
  std::string body;
};

TEST(CurlPoster, ReadsTheStatusTheRetryAfterAndTheBody) {
  const std::time_t now = std::time(nullptr);
  const AnswerCase cases[] = {
      {"201", Reply(201), 201, {}, {}, ""},
      {"200 with a body", Reply(200, "ok"), 200, {}, {}, "ok"},
      {"204", Reply(204), 204, {}, {}, ""},
      {"400", Reply(400, "bad frame\nmore"), 400, {}, {}, "bad frame\nmore"},
      {"404", Reply(404), 404, {}, {}, ""},
      {"429 in seconds", Reply(429, "", {{"Retry-After", "120"}}), 429, 120, 120, ""},
      {"429 as an HTTP date", Reply(429, "", {{"Retry-After", HttpDate(now + 30)}}), 429, 28, 31,
       ""},
      {"503 after a date gone by",
       Reply(503, "", {{"Retry-After", HttpDate(now - 30)}}),
       503,
       {},
       {},
       ""},
      {"429 with a wrong Retry-After", Reply(429, "", {{"Retry-After", "soon"}}), 429, {}, {}, ""},
      // After answers with a Retry-After, an answer without one has none.
      {"500", Reply(500), 500, {}, {}, ""},
      {"301 is not followed",
       Reply(301, "", {{"Location", "http://127.0.0.1:9/elsewhere"}}),
       301,
       {},
       {},
       ""},
  };
  std::vector<HttpReply> replies;
  for (const AnswerCase& c : cases) replies.push_back(c.reply);
  HttpTestServer server(replies);
  CurlPoster poster(Loopback());
  for (const AnswerCase& c : cases) {
    const HttpAnswer answer = poster.Post(server.Url(), kForm, "a=1");
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.failure;
    EXPECT_EQ(answer.failure, "") << c.name;
    EXPECT_EQ(answer.body, c.body) << c.name;
    if (c.retryAfterLeast) {
      ASSERT_TRUE(answer.retryAfterSeconds) << c.name;
      EXPECT_GE(*answer.retryAfterSeconds, *c.retryAfterLeast) << c.name;
      EXPECT_LE(*answer.retryAfterSeconds, *c.retryAfterMost) << c.name;
    } else {
      EXPECT_FALSE(answer.retryAfterSeconds) << c.name;
    }
  }
  EXPECT_EQ(server.RequestCount(), std::size(cases));
  EXPECT_EQ(server.Connections(), 1);
}

TEST(CurlPoster, KeepsTheStartOfALongBodyAndTheConnection) {
  HttpTestServer server({Reply(400, std::string(100000, 'x')), Reply(201)});
  CurlPoster poster(Loopback());
  EXPECT_EQ(poster.Post(server.Url(), kForm, "a=1").body,
            std::string(CurlPosterSettings{}.bodyKept, 'x'));
  EXPECT_EQ(poster.Post(server.Url(), kForm, "a=2").status, 201);
  EXPECT_EQ(server.Connections(), 1);
}

TEST(CurlPoster, NoAnswerIsAFailureWithItsReason) {
  CurlPoster poster(Loopback());
  const HttpAnswer refused =
      poster.Post("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", kForm, "a=1");
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.failure.find("onnect"), std::string::npos) << refused.failure;

  HttpTestServer closing({ClosedWithoutAnswer()});
  const HttpAnswer closed = poster.Post(closing.Url(), kForm, "a=1");
  EXPECT_EQ(closed.status, 0);
  EXPECT_NE(closed.failure, "");
  EXPECT_EQ(closing.RequestCount(), 1u);
}

TEST(CurlPoster, GivesUpAfterItsTotalTimeout) {
  HttpTestServer server({HeldReply(60s)});
  CurlPosterSettings settings = Loopback();
  settings.totalTimeout = 300ms;
  CurlPoster poster(settings);
  const HttpAnswer answer = poster.Post(server.Url(), kForm, "a=1");
  EXPECT_EQ(answer.status, 0);
  EXPECT_NE(answer.failure.find("timed out"), std::string::npos) << answer.failure;
}

TEST(CurlPoster, StopEndsAPostInProgressAndEveryLaterOne) {
  HttpTestServer server({HeldReply(60s)});
  CurlPoster poster(Loopback());
  auto posted =
      std::async(std::launch::async, [&] { return poster.Post(server.Url(), kForm, "a=1"); });
  ASSERT_TRUE(server.WaitForRequests(1, kPatience));
  poster.Stop();
  ASSERT_EQ(posted.wait_for(kPatience), std::future_status::ready);
  const HttpAnswer answer = posted.get();
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.failure, "stopped");
  EXPECT_EQ(poster.Post(server.Url(), kForm, "a=2").failure, "stopped");
  EXPECT_EQ(server.RequestCount(), 1u);
}

// TLS verification is on: a server whose certificate no authority signed is refused before a
// byte of the frame is sent.
TEST(CurlPoster, RefusesAServerItCannotVerify) {
  SelfSignedTlsServer server;
  CurlPoster poster(Loopback());
  const HttpAnswer answer =
      poster.Post("https://127.0.0.1:" + std::to_string(server.Port()) + "/", kForm, "a=1");
  EXPECT_EQ(answer.status, 0);
  EXPECT_NE(answer.failure.find("certificate"), std::string::npos) << answer.failure;
}

TEST(CurlPoster, SpeaksOnlyHttpAndHttps) {
  ScriptedServer listener({[](const ServerConnection&) {}});
  CurlPoster poster(Loopback());
  for (const std::string& url : {"ftp://127.0.0.1:" + std::to_string(listener.Port()) + "/",
                                 std::string("file:///etc/passwd"),
                                 "gopher://127.0.0.1:" + std::to_string(listener.Port()) + "/"}) {
    const HttpAnswer answer = poster.Post(url, kForm, "a=1");
    EXPECT_EQ(answer.status, 0) << url;
    EXPECT_NE(answer.failure, "") << url;
  }
  EXPECT_EQ(listener.Accepted(), 0);
}

// Answers the request with status after a wait.
ScriptedServer::Step AnswerAfter(std::chrono::milliseconds wait, const std::string& status,
                                 const std::string& body = {}) {
  return [=](const ServerConnection& connection) {
    connection.Receive(100ms);
    std::this_thread::sleep_for(wait);
    connection.Send(BytesOf("HTTP/1.1 " + status + "\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
    connection.Drop();
  };
}

TEST(CurlPoster, LetsEventsRunWhileAPostWaits) {
  ScriptedServer server({AnswerAfter(1500ms, "204 No Content")});
  CurlPoster poster(Loopback());
  int calls = 0;
  poster.WhileWaiting([&calls] { ++calls; });
  const HttpAnswer answer = poster.Post(
      "http://127.0.0.1:" + std::to_string(server.Port()) + "/write", "text/plain", "x=1\n");
  EXPECT_TRUE(answer.Arrived()) << answer.failure;
  EXPECT_EQ(answer.status, 204);
  EXPECT_GE(calls, 10);
}

TEST(CurlPoster, KeepsNoMoreOfAnAnswerThanItIsTold) {
  ScriptedServer server({AnswerAfter(0ms, "400 Bad Request", std::string(100'000, 'e'))});
  CurlPosterSettings settings = Loopback();
  settings.bodyKept = 1000;
  CurlPoster poster(settings);
  const HttpAnswer answer = poster.Post(
      "http://127.0.0.1:" + std::to_string(server.Port()) + "/write", "text/plain", "x=1\n");
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.body, std::string(1000, 'e'));
}

// A proxy of the environment never stands between the program and a server on this machine.
TEST(CurlPoster, AServerOnThisMachineIsReachedWithoutAProxy) {
  HttpTestServer server({Reply(201)});
  CurlPosterSettings settings;
  settings.proxy = "http://127.0.0.1:" + std::to_string(UnusedPort());
  CurlPoster poster(settings);
  EXPECT_EQ(poster.Post(server.Url(), kForm, "a=1").status, 201);
}

}  // namespace
}  // namespace morvik::testing
