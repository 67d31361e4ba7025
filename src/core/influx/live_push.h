// The live push: the points of every record the link decodes, written to InfluxDB as they come,
// on a thread of its own so that a slow or absent server never holds up the link or the window.
//
// The session hands over complete lines (line_protocol.h); they wait in a queue in memory and go
// in batches of at most kMostLiveBatchLines, oldest first. While the server cannot be reached or
// fails (5xx) nothing is dropped: the batch is tried again after 1 s, then twice as long each time
// up to 30 s, until it is taken. A batch the server refuses (a 4xx) can never be taken and is
// dropped, counted and its reason kept. Only when the queue holds kMostQueuedLines does the
// oldest line make room for a new one, counted too. The points are written again by a push of the
// day's capture file, which holds every frame the link heard: the same points, added once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "influx/influx_target.h"
#include "net/curl_poster.h"

namespace morvik {

inline constexpr std::int64_t kMostLiveBatchLines = 5000;
// More than two days of a TNC's frames at one record a second.
inline constexpr std::size_t kMostQueuedLines = 200'000;

struct LivePushTimings {
  std::chrono::milliseconds firstWait{1'000};
  std::chrono::milliseconds longestWait{30'000};
};

struct LivePushStatus {
  std::int64_t queued = 0;   // lines waiting
  std::int64_t sent = 0;     // lines the server took
  std::int64_t dropped = 0;  // lines refused by the server or pushed out of a full queue
  bool retrying = false;     // the last attempt failed and is to be made again
  std::string lastError;     // why the last attempt that failed did, naming the server
  friend bool operator==(const LivePushStatus&, const LivePushStatus&) = default;
};

class LiveInfluxPush {
 public:
  LiveInfluxPush(InfluxTarget target, std::unique_ptr<HttpPoster> http,
                 LivePushTimings timings = {}, std::size_t mostQueuedLines = kMostQueuedLines);
  // Stops at once, ending a request under way; what is still queued is not written.
  ~LiveInfluxPush();
  LiveInfluxPush(const LiveInfluxPush&) = delete;
  LiveInfluxPush& operator=(const LiveInfluxPush&) = delete;

  // Queues lines (complete lines, each ending in LF).
  void Push(std::string_view lines);
  LivePushStatus Status() const;
  // Waits until the queue is empty and nothing is under way, at most for most; true when it is.
  bool WaitUntilSent(std::chrono::milliseconds most) const;
  const InfluxTarget& Target() const { return target_; }

 private:
  void Run();
  // The oldest lines, at most kMostLiveBatchLines of them; under the lock.
  std::string TakeBatch(std::size_t& lines) const;

  const InfluxTarget target_;
  const std::unique_ptr<HttpPoster> http_;
  const LivePushTimings timings_;
  const std::size_t mostQueuedLines_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<std::string> queue_;  // one line each
  std::size_t sendingLines_ = 0;   // the queue's first lines, a batch under way
  bool stopping_ = false;
  LivePushStatus status_;
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace morvik
