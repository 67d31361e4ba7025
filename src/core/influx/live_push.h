// The live push: the points of every record and beacon line the link decodes, written to InfluxDB
// as they come, on a thread of its own so that a slow or absent server never holds up the link or
// the window.
//
// The session hands over complete lines (line_protocol.h); they are queued on the disk in a
// PointJournal (point_journal.h) before Push returns, and go in batches of at most
// kMostLiveBatchLines, oldest first. While the server cannot be reached or fails (5xx) nothing is
// dropped: the batch is tried again after 1 s, then twice as long each time up to 30 s, until it
// is taken, also by a later run of the program, which sends what an earlier one left queued. A
// batch the server refuses (a 4xx) can never be taken and is dropped, counted and its reason
// kept. Only when the queue holds kPointQueueMost points do the oldest make room for new ones,
// counted too. Points are written at least once: the same points again replace themselves in
// InfluxDB.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "influx/influx_target.h"
#include "influx/point_journal.h"
#include "io/io_error.h"
#include "net/http_poster.h"

namespace morvik {

inline constexpr std::int64_t kMostLiveBatchLines = 5000;

struct LivePushTimings {
  std::chrono::milliseconds firstWait{1'000};
  std::chrono::milliseconds longestWait{30'000};
};

struct LivePushStatus {
  std::int64_t queued = 0;    // points waiting, those left by an earlier run included
  std::int64_t restored = 0;  // points found waiting when the queue was opened
  std::int64_t sent = 0;      // points the server took since the push started
  // Points that will never be sent: refused by the server, pushed out of a full queue, or not
  // queued because the queue could not be written.
  std::int64_t dropped = 0;
  bool retrying = false;  // the last attempt failed and is to be made again
  std::chrono::steady_clock::time_point retryAt{};
  std::string lastError;  // why the last attempt that failed did, naming the server
  // Why the queue cannot be written ("cannot write <path>: <reason>"); empty while it can.
  std::string queueProblem;
  friend bool operator==(const LivePushStatus&, const LivePushStatus&) = default;
};

class LiveInfluxPush {
 public:
  // Starts sending what the journal holds at once.
  LiveInfluxPush(PointJournal journal, InfluxTarget target, std::unique_ptr<HttpPoster> http,
                 LivePushTimings timings = {});
  // Stops at once, ending a request under way; what is still queued stays in the journal.
  ~LiveInfluxPush();
  LiveInfluxPush(const LiveInfluxPush&) = delete;
  LiveInfluxPush& operator=(const LiveInfluxPush&) = delete;

  // Queues lines (complete lines, each ending in LF): they are on the disk when it returns
  // (nullopt), or none of them is queued (the error; it shows in the status too).
  std::optional<IoError> Push(std::string_view lines);
  LivePushStatus Status() const;
  // Waits until nothing is queued or under way, at most for most; true when so.
  bool WaitUntilSent(std::chrono::milliseconds most) const;
  const InfluxTarget& Target() const { return target_; }

 private:
  void Run();
  void NoteProblem(const std::optional<PointJournalProblem>& problem);

  const InfluxTarget target_;
  const std::unique_ptr<HttpPoster> http_;
  const LivePushTimings timings_;

  // Guards everything below; never held while the request waits for the server.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  PointJournal journal_;
  bool sending_ = false;  // a batch is under way
  bool stopping_ = false;
  LivePushStatus status_;
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace morvik
