// The HttpPoster of libcurl. TLS certificates and host names are always verified (libcurl's
// defaults, never turned off), only http and https are spoken, no redirect is followed (a
// redirect is an answer like any other: the URL is wrong and the sender says so), and the
// program names itself in the User-Agent. One easy handle in a multi handle serves every post,
// so the connection to the server stays open between requests (keep-alive), and a stop wakes the
// wait for the network at once (curl_multi_wakeup).
//
// Proxies are libcurl's defaults (the environment's http_proxy, https_proxy and no_proxy), except
// that a server on this machine is never reached through one.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/http_poster.h"

namespace morvik {

struct CurlPosterSettings {
  // A server that has not accepted the connection in this time is not reached.
  std::chrono::milliseconds connectTimeout{15000};
  // A post with no whole answer in this time has failed.
  std::chrono::milliseconds totalTimeout{60000};
  // nullopt: libcurl's choice of proxy from the environment; an empty text: no proxy at all;
  // otherwise the proxy's URL.
  std::optional<std::string> proxy = std::nullopt;
  // How much of an answer's body is kept: enough for the reason a server gives.
  std::size_t bodyKept = 4096;
};

// "morvik-decoder/2.0.0": the program and its version.
std::string ProgramUserAgent();

class CurlPoster final : public HttpPoster {
 public:
  explicit CurlPoster(const CurlPosterSettings& settings = {});
  ~CurlPoster() override;
  CurlPoster(const CurlPoster&) = delete;
  CurlPoster& operator=(const CurlPoster&) = delete;

  HttpAnswer Post(const std::string& url, std::string_view contentType,
                  std::string_view body) override;
  void Stop() override;

  // Called on the posting thread while a post waits for the network, at least ten times a
  // second: where a command posts on the window's thread, it lets pending events run.
  void WhileWaiting(std::function<void()> call) { whileWaiting_ = std::move(call); }

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::size_t bodyKept_;
  std::atomic<bool> stopped_ = false;
  std::function<void()> whileWaiting_;
};

}  // namespace morvik
