// The live link of the session: the link itself and what the session took from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/link_mailbox.h"
#include "link/tnc_link.h"

namespace morvik {

struct LiveLink {
  std::unique_ptr<TncLink> link;  // none while disconnected
  std::string url;                // as the user gave it
  std::string captureFile;
  std::int64_t framesTaken = 0;   // of this connection, over all its reconnects
  std::int64_t recordsTaken = 0;  // the telemetry records its frames gave
  std::string lastFrameTime;
  LinkStatus status;  // as the link last reported it
};

}  // namespace morvik
