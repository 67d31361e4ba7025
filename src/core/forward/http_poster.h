// How the forwarder reaches a server: one HTTP POST of a form body
// (application/x-www-form-urlencoded) and what came back. An interface, so that the sender is
// tested against answers of its choosing as well as against a real server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// How much of an answer's body is kept: enough for the reason a server gives.
inline constexpr std::size_t kHttpBodyKept = 4096;

struct HttpAnswer {
  // The status of the server's answer; 0 when no answer came, and failure says why (the network,
  // a timeout, TLS, a stop).
  int status = 0;
  // The wait the answer's Retry-After header asks for (RFC 9110: delay-seconds or an HTTP date),
  // in seconds from when the answer came; nullopt without one (or with a zero wait).
  std::optional<std::int64_t> retryAfterSeconds;
  // The first kHttpBodyKept bytes of the answer's body.
  std::string body;
  std::string failure;
};

class HttpPoster {
 public:
  virtual ~HttpPoster() = default;

  // Posts body as a form to url and waits for the answer.
  virtual HttpAnswer PostForm(const std::string& url, std::string_view body) = 0;
  // From any thread: the post in progress and every later one end at once without an answer.
  virtual void Stop() = 0;
};

}  // namespace morvik
