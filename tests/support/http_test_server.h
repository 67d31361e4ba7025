// An HTTP/1.1 server on 127.0.0.1 for the forwarder's tests and benchmark: it records every
// request (method, target with its query, headers, body) and answers each as its script says (a
// status with headers and a body, after a hold if asked, or a closed connection without an
// answer). Connections stay open between requests (keep-alive); each has a thread of its own.
// Bodies are read by their Content-Length, which is all the forwarder sends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace morvik::testing {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string target;  // the path with its query, as the request line has it
  HttpHeaders headers;
  std::string body;

  // The value of the first header of this name (in any case); empty without one.
  std::string Header(std::string_view name) const;
  // The target's query: what follows its "?".
  std::string Query() const;
};

struct HttpReply {
  int status = 201;
  HttpHeaders headers;
  std::string body;
  // Closes the connection without answering.
  bool close = false;
  // Waits this long before answering or closing (the server's end cuts it short).
  std::chrono::milliseconds hold{0};
};

inline HttpReply Reply(int status, std::string body = {}, HttpHeaders headers = {}) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.headers = std::move(headers);
  return reply;
}

inline HttpReply ClosedWithoutAnswer() {
  HttpReply reply;
  reply.close = true;
  return reply;
}

inline HttpReply HeldReply(std::chrono::milliseconds hold, int status = 201) {
  HttpReply reply;
  reply.status = status;
  reply.hold = hold;
  return reply;
}

class HttpTestServer {
 public:
  // The reply to the request with this index (0 for the first the server received).
  using Script = std::function<HttpReply(const HttpRequest& request, std::size_t index)>;

  // Listens on a free port, or on port when it is not 0.
  explicit HttpTestServer(Script script, std::uint16_t port = 0);
  // The replies in order, the last one again for every later request.
  explicit HttpTestServer(std::vector<HttpReply> replies, std::uint16_t port = 0);
  // Closes every connection, ending every hold.
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  std::uint16_t Port() const { return port_; }
  // http://127.0.0.1:<port><path>
  std::string Url(std::string_view path = "/api/telemetry/") const;

  std::vector<HttpRequest> Requests() const;
  std::size_t RequestCount() const;
  // Waits until count requests have come (true) or the patience ends (false).
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds patience) const;
  int Connections() const { return connections_; }

 private:
  void Accept();
  void Serve(int connection);
  bool Hold(std::chrono::milliseconds hold);

  Script script_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> connections_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<HttpRequest> requests_;
  std::vector<int> descriptors_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

// The reason phrase the server writes in its status line.
std::string_view HttpReasonPhrase(int status);

}  // namespace morvik::testing
