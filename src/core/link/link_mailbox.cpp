/*
 * Passes frames and status between two threads under one mutex. Post adds to the queue and wakes
 * WaitForFrames; TakeFrames empties the queue and sets the byte count back to 0, which ends Full.
 */
#include "link/link_mailbox.h"

namespace morvik {

void LinkMailbox::Post(ArrivedFrame frame) {
  {
    const std::lock_guard lock(mutex_);
    // Counted before the move empties the frame; the struct's own size makes tiny frames count
    // too.
    bytes_ += frame.bytes.size() + sizeof(ArrivedFrame);
    frames_.push_back(std::move(frame));
  }
  arrived_.notify_all();
}

void LinkMailbox::SetStatus(const LinkStatus& status) {
  const std::lock_guard lock(mutex_);
  status_ = status;
}

bool LinkMailbox::Full() const {
  const std::lock_guard lock(mutex_);
  return bytes_ >= kByteLimit;
}

std::vector<ArrivedFrame> LinkMailbox::TakeFrames() {
  std::vector<ArrivedFrame> taken;
  const std::lock_guard lock(mutex_);
  taken.reserve(frames_.size());
  for (ArrivedFrame& frame : frames_) taken.push_back(std::move(frame));
  frames_.clear();
  bytes_ = 0;
  return taken;
}

LinkStatus LinkMailbox::Status() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

void LinkMailbox::WaitForFrames(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The condition lets a frame posted before the wait end it at once.
  arrived_.wait_until(lock, deadline, [this] { return !frames_.empty(); });
}

}  // namespace morvik
