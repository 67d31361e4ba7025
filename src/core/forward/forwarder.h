// The sender of the frames forwarded to a SiDS server (the SatNOGS database). Frames are queued
// in a ForwardJournal and sent by a thread of its own, oldest first, one POST per frame
// (SidsRequest); a frame is marked sent on any 2xx, dropped with its reason on a refusal, and
// otherwise tried again after a wait (retry_policy.h), while the frames behind it wait their
// turn, so they arrive in order.
//
// A slow or dead server never holds up the session: Enqueue only appends to the journal and syncs
// it, Status() copies a snapshot, and stopping (the destructor) ends a post in progress or a wait
// at once; the frame being sent stays queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "forward/forward_journal.h"
#include "forward/forward_timings.h"
#include "forward/sids_request.h"
#include "io/io_error.h"
#include "net/http_poster.h"

namespace morvik {

struct ForwardStatus {
  // Frames in the queue now, those left by an earlier run included.
  std::size_t pending = 0;
  // Frames found in the queue when it was opened.
  std::size_t restored = 0;
  // What happened to frames since the forwarder started: queued; sent (a 2xx); rejected by the
  // server (a 4xx other than 408 and 429); the oldest pushed out of a full queue; unusable (no
  // UTC time, empty or too long: never queued); unreadable (damaged in the queue); not queued
  // because the queue could not be written (journalProblem says why).
  std::int64_t queued = 0;
  std::int64_t sent = 0;
  std::int64_t rejected = 0;
  std::int64_t pushedOut = 0;
  std::int64_t unusable = 0;
  std::int64_t unreadable = 0;
  std::int64_t notQueued = 0;
  // Attempts that failed and are tried again.
  std::int64_t retries = 0;
  // Why the latest attempt that failed or was refused did ("503 Service Unavailable", "400 Bad
  // Request: unknown satellite", the network's failure); kept after later successes.
  std::string lastError;
  // A post is in progress.
  bool posting = false;
  // Waiting to try the oldest frame again, until retryAt.
  bool waiting = false;
  std::chrono::steady_clock::time_point retryAt{};
  // Why the queue could not be written ("cannot write <path>: <reason>"); empty while it can.
  std::string journalProblem;

  // Every frame that will never be sent.
  std::int64_t Dropped() const { return rejected + pushedOut + unusable + unreadable + notQueued; }
};

class Forwarder {
 public:
  // Starts sending what the journal holds at once. Frames queued later are sent as heard by
  // station; those already queued keep the station they were queued with.
  Forwarder(ForwardJournal journal, std::unique_ptr<HttpPoster> poster, std::string url,
            SidsStation station, const ForwardTimings& timings = {});
  // Stops promptly, even during a post or a wait; whatever is pending stays in the journal.
  ~Forwarder();
  Forwarder(const Forwarder&) = delete;
  Forwarder& operator=(const Forwarder&) = delete;

  // Queues frames: they are on the disk when it returns (nullopt), or none of them is queued (the
  // error; it also shows in the status). Frames without a UTC time, empty or too long are never
  // queued: they are logged as dropped and counted as unusable.
  std::optional<IoError> Enqueue(std::span<const ForwardedFrame> frames);

  ForwardStatus Status() const;
  const std::string& Url() const { return url_; }
  // Who hears the frames queued from now on.
  const SidsStation& Station() const { return station_; }

  // Waits until nothing is pending (true) or the deadline has passed (false).
  bool WaitUntilEmpty(std::chrono::steady_clock::time_point deadline);

 private:
  void Run();
  void SendOldest(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds& backoff);
  void NoteJournal(const std::optional<JournalProblem>& problem);
  void NotePending();

  const std::string url_;
  const SidsStation station_;
  const ForwardTimings timings_;
  const std::unique_ptr<HttpPoster> poster_;

  // mutex_ guards the journal and stopping_; statusMutex_ the status, and is never held while
  // waiting for the disk or the network.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable emptied_;
  ForwardJournal journal_;
  bool stopping_ = false;

  mutable std::mutex statusMutex_;
  ForwardStatus status_;

  std::thread thread_;
};

}  // namespace morvik
