// The live link of the session: the link itself and what the session took from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/link_mailbox.h"
#include "link/tnc_link.h"

namespace morvik {

// The most frames of one connection that the session decodes and keeps in memory: two years of
// Morvik-1 at its real rate (a year of passes is about a million frames and takes about 220 MB).
// A flood beyond it cannot exhaust the memory: later frames are still written to the capture
// file, which stays complete, and are counted, but no longer decoded and shown.
inline constexpr std::int64_t kLiveFramesMost = 2'000'000;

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
  // Frames beyond framesMost, kept in the capture file only.
  std::int64_t framesNotShown = 0;
  std::int64_t framesMost = kLiveFramesMost;
  std::string lastFrameTime;
  LinkStatus status;  // as the link last reported it
};

}  // namespace morvik
