// What the window says of forwarding beside the link's status: "forwarded 123 to db.satnogs.org,
// 4 queued", "forwarding paused: 503 Service Unavailable, retry in 32 s".
#pragma once

#include <string>
#include <string_view>

#include "view/window_model.h"

namespace morvik {

// Empty while no URL is set.
std::string ForwardingLineText(const ForwardingView& forwarding);

// The host a URL names ("db.satnogs.org" of "https://db.satnogs.org/api/telemetry/").
std::string_view UrlHost(std::string_view url);

}  // namespace morvik
