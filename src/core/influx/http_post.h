// POST requests to an HTTP server: the one thing the InfluxDB writer needs of the network, behind
// an interface so that a shared client can take its place and tests can answer as servers do.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace morvik {

struct HttpReply {
  long status = 0;      // the HTTP status; 0 when no reply came
  std::string body;     // as much of it as the poster keeps
  std::string failure;  // why no reply came (cannot connect, timed out, ...); empty when one did

  bool Arrived() const { return failure.empty(); }
};

// What is kept of a reply's body unless a poster is told otherwise: a server's message fits in it.
inline constexpr std::size_t kMostReplyBytes = 64 * 1024;

class HttpPoster {
 public:
  virtual ~HttpPoster() = default;
  virtual HttpReply Post(const std::string& url, std::string_view contentType,
                         std::string_view body) = 0;
  // Ends a request under way on another thread, and every later one, at once, as a failure.
  virtual void Cancel() = 0;
};

struct HttpTimeouts {
  std::chrono::milliseconds connect{10'000};
  // The whole request, sending and answer; a server that takes longer counts as not answering.
  std::chrono::milliseconds request{120'000};
};

// libcurl, one connection kept open between requests. One thread at a time posts; Cancel may come
// from any thread. A proxy in the environment is used, except for a server on this machine.
class CurlPoster final : public HttpPoster {
 public:
  explicit CurlPoster(HttpTimeouts timeouts = {}, std::size_t mostReplyBytes = kMostReplyBytes);
  ~CurlPoster() override;
  CurlPoster(const CurlPoster&) = delete;
  CurlPoster& operator=(const CurlPoster&) = delete;

  HttpReply Post(const std::string& url, std::string_view contentType,
                 std::string_view body) override;
  void Cancel() override { cancelled_ = true; }
  // Called on the posting thread while a request is under way, about once a second or more
  // often: where a command runs on the window's thread, it lets pending events run.
  void WhileWaiting(std::function<void()> call) { whileWaiting_ = std::move(call); }

 private:
  // libcurl's progress callback: the call while waiting, and whether to end the request.
  static int OnProgress(void* poster, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

  HttpTimeouts timeouts_;
  std::size_t mostReplyBytes_;
  void* curl_ = nullptr;  // CURL*, kept out of this header
  std::atomic<bool> cancelled_ = false;
  std::function<void()> whileWaiting_;
};

}  // namespace morvik
