// HTTP POST requests and what came back: the one thing the senders of the program (the frames
// forwarded to the SatNOGS database, the points pushed to InfluxDB) need of the network. An
// interface, so that a sender is tested against answers of its choosing as well as against a real
// server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

struct HttpAnswer {
  // The status of the server's answer; 0 when no answer came, and failure says why (the network,
  // a timeout, TLS, a stop).
  int status = 0;
  // The wait the answer's Retry-After header asks for (RFC 9110: delay-seconds or an HTTP date),
  // in seconds from when the answer came; nullopt without one (or with a zero wait).
  std::optional<std::int64_t> retryAfterSeconds;
  // As much of the answer's body as the poster keeps.
  std::string body;
  std::string failure;

  bool Arrived() const { return failure.empty(); }
};

class HttpPoster {
 public:
  virtual ~HttpPoster() = default;

  // Posts body with its content type to url and waits for the answer.
  virtual HttpAnswer Post(const std::string& url, std::string_view contentType,
                          std::string_view body) = 0;
  // From any thread: the post in progress and every later one end at once without an answer.
  virtual void Stop() = 0;
};

}  // namespace morvik
