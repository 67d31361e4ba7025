// Where the link's thread leaves what arrived for the session's thread: the frames, in order, and
// the link's status. The session takes them when it is free, so frames that arrive during a
// command wait here. When the session falls far behind, the link stops reading until it catches
// up, and the sender waits: nothing is dropped and memory stays bounded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/arrived_frame.h"
#include "link/capture_status.h"

namespace morvik {

enum class LinkState { kDisconnected, kConnecting, kConnected, kRetrying };

struct LinkStatus {
  LinkState state = LinkState::kDisconnected;
  // Connections made after the first one.
  std::int64_t reconnects = 0;
  // kRetrying: when the next attempt starts and why the last one failed or the link dropped.
  std::chrono::steady_clock::time_point retryAt{};
  std::string reason;
  // While the link is down (dropped or refused, and not connected again since): when it went
  // down, in seconds since 1970-01-01 UTC.
  std::optional<std::int64_t> downSince;
  CaptureStatus capture;
  // Frames longer than the frame buffer, cut to its size.
  std::int64_t cutFrames = 0;
};

class LinkMailbox {
 public:
  static constexpr std::size_t kByteLimit = 16 << 20;

  // The link's side.
  void Post(ArrivedFrame frame);
  void SetStatus(const LinkStatus& status);
  bool Full() const;

  // The session's side: every frame that arrived since the last call.
  std::vector<ArrivedFrame> TakeFrames();
  LinkStatus Status() const;
  // Returns when a frame is waiting or at the deadline.
  void WaitForFrames(std::chrono::steady_clock::time_point deadline);

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<ArrivedFrame> frames_;
  std::size_t bytes_ = 0;
  LinkStatus status_;
};

}  // namespace morvik
