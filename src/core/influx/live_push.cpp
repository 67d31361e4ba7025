#include "influx/live_push.h"

#include <algorithm>

#include "influx/influx_writer.h"

namespace morvik {

LiveInfluxPush::LiveInfluxPush(InfluxTarget target, std::unique_ptr<HttpPoster> http,
                               LivePushTimings timings, std::size_t mostQueuedLines)
    : target_(std::move(target)),
      http_(std::move(http)),
      timings_(timings),
      mostQueuedLines_(std::max<std::size_t>(mostQueuedLines, kMostLiveBatchLines)),
      thread_([this] { Run(); }) {}

LiveInfluxPush::~LiveInfluxPush() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  http_->Stop();
  changed_.notify_all();
  thread_.join();
}

void LiveInfluxPush::Push(std::string_view lines) {
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t start = 0; start < lines.size();) {
      const std::size_t end = std::min(lines.find('\n', start), lines.size());
      if (end > start) {
        std::string& line = queue_.emplace_back(lines.substr(start, end - start));
        line += '\n';
      }
      start = end + 1;
    }
    if (queue_.size() > mostQueuedLines_) {
      // A batch under way holds the first lines in place: the ones after it make room.
      const auto kept = static_cast<std::ptrdiff_t>(sendingLines_);
      const std::size_t excess = queue_.size() - mostQueuedLines_;
      queue_.erase(queue_.begin() + kept,
                   queue_.begin() + kept + static_cast<std::ptrdiff_t>(excess));
      status_.dropped += static_cast<std::int64_t>(excess);
      status_.lastError = "the queue was full: the oldest points waiting were dropped";
    }
    status_.queued = static_cast<std::int64_t>(queue_.size());
  }
  changed_.notify_all();
}

LivePushStatus LiveInfluxPush::Status() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

bool LiveInfluxPush::WaitUntilSent(std::chrono::milliseconds most) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, most, [this] { return queue_.empty() && sendingLines_ == 0; });
}

std::string LiveInfluxPush::TakeBatch(std::size_t& lines) const {
  std::string batch;
  lines = std::min<std::size_t>(queue_.size(), kMostLiveBatchLines);
  for (std::size_t i = 0; i < lines; ++i) batch += queue_[i];
  return batch;
}

void LiveInfluxPush::Run() {
  InfluxWriter writer(*http_, target_);
  std::chrono::milliseconds wait = timings_.firstWait;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::size_t lines = 0;
    const std::string batch = TakeBatch(lines);
    sendingLines_ = lines;
    lock.unlock();
    const ReplyVerdict verdict = writer.Write(batch);
    lock.lock();
    sendingLines_ = 0;
    if (stopping_) return;
    if (verdict.meaning == ReplyMeaning::kTryAgain) {
      status_.retrying = true;
      status_.lastError = verdict.message;
      changed_.notify_all();
      changed_.wait_for(lock, wait, [this] { return stopping_; });
      wait = std::min(wait * 2, timings_.longestWait);
      continue;
    }
    // The first lines were held in place while the batch was under way.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(lines));
    if (verdict.meaning == ReplyMeaning::kTaken) {
      status_.sent += static_cast<std::int64_t>(lines);
    } else {
      status_.dropped += static_cast<std::int64_t>(lines);
      status_.lastError = verdict.message;
    }
    status_.retrying = false;
    status_.queued = static_cast<std::int64_t>(queue_.size());
    wait = timings_.firstWait;
    changed_.notify_all();
  }
}

}  // namespace morvik
