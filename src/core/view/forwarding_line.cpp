#include "view/forwarding_line.h"

namespace morvik {

std::string_view UrlHost(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  return url.substr(0, url.find_first_of("/:?#"));
}

std::string ForwardingLineText(const ForwardingView& forwarding) {
  if (forwarding.url.empty()) return {};
  if (!forwarding.active) return "not forwarding: " + forwarding.notForwarding;
  if (!forwarding.queueProblem.empty()) return "forwarding stopped: " + forwarding.queueProblem;
  std::string text;
  if (forwarding.paused) {
    text = "forwarding paused: " + forwarding.lastError + ", retry in " +
           std::to_string(forwarding.retryInSeconds) + " s";
  } else {
    text = "forwarded " + std::to_string(forwarding.sent) + " to " +
           std::string(UrlHost(forwarding.url));
  }
  text += ", " + std::to_string(forwarding.queued) + " queued";
  if (forwarding.dropped > 0) text += ", " + std::to_string(forwarding.dropped) + " dropped";
  return text;
}

}  // namespace morvik
