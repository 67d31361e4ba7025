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
  std::string captureFile;        // the file its frames are appended to
  std::int64_t framesTaken = 0;   // of this connection, over all its reconnects
  std::int64_t recordsTaken = 0;  // the telemetry records its frames gave
  // Frames of this connection that the capture file failed to keep, and those of them not yet
  // said on the StatusLine when the capture started again.
  std::int64_t framesNotKept = 0;
  std::int64_t notKeptUnsaid = 0;
  std::string lastFrameTime;
  LinkStatus status;  // as the link last reported it
};

}  // namespace morvik
