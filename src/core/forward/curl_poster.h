// The HttpPoster of libcurl. TLS certificates and host names are always verified (libcurl's
// defaults, never turned off), only http and https are spoken, no redirect is followed (a
// redirect is an answer like any other: the URL is wrong and the sender says so), and the
// program names itself in the User-Agent. One easy handle in a multi handle serves every post,
// so the connection to the server stays open between frames (keep-alive), and a stop wakes the
// wait for the network at once (curl_multi_wakeup).
//
// Proxies are libcurl's defaults: the environment's http_proxy, https_proxy and no_proxy.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "forward/http_poster.h"

namespace morvik {

// A server that has not accepted the connection in this time is not reached.
inline constexpr std::chrono::milliseconds kForwardConnectTimeout{15000};
// A post with no whole answer in this time has failed.
inline constexpr std::chrono::milliseconds kForwardTotalTimeout{60000};

struct CurlPosterSettings {
  std::chrono::milliseconds connectTimeout = kForwardConnectTimeout;
  std::chrono::milliseconds totalTimeout = kForwardTotalTimeout;
  // nullopt: libcurl's choice of proxy from the environment; an empty text: no proxy at all (the
  // tests, which talk to the loopback only); otherwise the proxy's URL.
  std::optional<std::string> proxy;
};

// "morvik-decoder/2.0.0": the program and its version.
std::string ForwardUserAgent();

class CurlPoster final : public HttpPoster {
 public:
  explicit CurlPoster(const CurlPosterSettings& settings = {});
  ~CurlPoster() override;
  CurlPoster(const CurlPoster&) = delete;
  CurlPoster& operator=(const CurlPoster&) = delete;

  HttpAnswer PostForm(const std::string& url, std::string_view body) override;
  void Stop() override;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::atomic<bool> stopped_ = false;
};

}  // namespace morvik
