// Forwarding in the session: the sender of the frames to the SatNOGS database while the station
// is complete and a URL is set, and what the session says of it.
#pragma once

#include <memory>
#include <string>

#include "forward/forwarder.h"

namespace morvik {

struct Forwarding {
  std::unique_ptr<Forwarder> forwarder;  // none while frames are not forwarded
  // Why frames are not forwarded although a URL is set (the station incomplete, the queue used
  // by another program or not to be opened); empty while they are, or while no URL is set.
  std::string notForwarding;
};

}  // namespace morvik
