#include "influx/live_push.h"

#include <algorithm>
#include <variant>

#include "influx/influx_writer.h"

namespace morvik {

LiveInfluxPush::LiveInfluxPush(PointJournal journal, InfluxTarget target,
                               std::unique_ptr<HttpPoster> http, LivePushTimings timings)
    : target_(std::move(target)),
      http_(std::move(http)),
      timings_(timings),
      journal_(std::move(journal)) {
  status_.queued = journal_.PendingPoints();
  status_.restored = journal_.Recovery().restored;
  status_.dropped = journal_.Recovery().pushedOut;
  thread_ = std::thread([this] { Run(); });
}

LiveInfluxPush::~LiveInfluxPush() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  http_->Stop();
  changed_.notify_all();
  thread_.join();
}

void LiveInfluxPush::NoteProblem(const std::optional<PointJournalProblem>& problem) {
  status_.queueProblem =
      problem ? CannotWriteText(problem->path, problem->error.description) : std::string();
}

std::optional<IoError> LiveInfluxPush::Push(std::string_view lines) {
  std::optional<IoError> failed;
  {
    const std::lock_guard lock(mutex_);
    std::variant<std::int64_t, IoError> appended = journal_.Append(lines);
    if (const auto* pushedOut = std::get_if<std::int64_t>(&appended)) {
      if (*pushedOut > 0) {
        status_.dropped += *pushedOut;
        status_.lastError = std::string(kPointQueueFullReason) + ": the oldest points were dropped";
      }
      NoteProblem(std::nullopt);
    } else {
      failed = std::get<IoError>(appended);
      status_.dropped += std::count(lines.begin(), lines.end(), '\n');
      NoteProblem(PointJournalProblem{journal_.JournalPath(), *failed});
    }
    status_.queued = journal_.PendingPoints();
  }
  changed_.notify_all();
  return failed;
}

LivePushStatus LiveInfluxPush::Status() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

bool LiveInfluxPush::WaitUntilSent(std::chrono::milliseconds most) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, most,
                           [this] { return journal_.PendingPoints() == 0 && !sending_; });
}

void LiveInfluxPush::Run() {
  InfluxWriter writer(*http_, target_);
  std::chrono::milliseconds wait = timings_.firstWait;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || journal_.PendingPoints() > 0; });
    if (stopping_) return;
    std::variant<PointBatch, IoError> oldest = journal_.Oldest(kMostLiveBatchLines);
    if (auto* error = std::get_if<IoError>(&oldest)) {
      // A batch damaged on the disk can never be read: it is given up, the ones after it go on.
      const PointsMarked marked = journal_.MarkDropped(
          *journal_.OldestSequence(), "cannot be read from the queue: " + error->description);
      status_.dropped += marked.points;
      status_.lastError = journal_.JournalPath() + ": " + error->description;
      NoteProblem(marked.problem);
      status_.queued = journal_.PendingPoints();
      changed_.notify_all();
      continue;
    }
    const PointBatch batch = std::move(std::get<PointBatch>(oldest));
    sending_ = true;
    lock.unlock();
    const ReplyVerdict verdict = writer.Write(batch.lines);
    lock.lock();
    sending_ = false;
    if (stopping_) return;
    if (verdict.meaning == ReplyMeaning::kTryAgain) {
      status_.retrying = true;
      status_.retryAt = std::chrono::steady_clock::now() + wait;
      status_.lastError = verdict.message;
      changed_.notify_all();
      changed_.wait_for(lock, wait, [this] { return stopping_; });
      wait = std::min(wait * 2, timings_.longestWait);
      continue;
    }
    // Points pushed out of a full queue while they were under way were counted as dropped then.
    if (verdict.meaning == ReplyMeaning::kTaken) {
      const PointsMarked marked = journal_.MarkSent(batch.lastSequence);
      status_.sent += marked.points;
      NoteProblem(marked.problem);
    } else {
      const PointsMarked marked = journal_.MarkDropped(batch.lastSequence, verdict.message);
      status_.dropped += marked.points;
      status_.lastError = verdict.message;
      NoteProblem(marked.problem);
    }
    status_.retrying = false;
    status_.queued = journal_.PendingPoints();
    wait = timings_.firstWait;
    changed_.notify_all();
  }
}

}  // namespace morvik
