#include "archive/recent_frames.h"

#include <algorithm>
#include <iterator>

namespace morvik {

FrameTime Combined(const FrameTime& a, const FrameTime& b) {
  FrameTime combined;
  if (a.precise != b.precise) {
    combined = a.precise ? a : b;
  } else {
    combined = a.time <= b.time ? a : b;
  }
  combined.first = std::min(a.first, b.first);
  combined.last = std::max(a.last, b.last);
  return combined;
}

void RecentFrames::Start(std::optional<std::pair<std::int64_t, std::int64_t>> storedTimes,
                         std::int64_t window) {
  storedTimes_ = storedTimes;
  window_ = window;
  frames_.clear();
  filed_.clear();
}

void RecentFrames::Add(const Frame& frame, std::int64_t digest) {
  const std::size_t index = frames_.size();
  frames_.push_back(frame);
  File(index, digest, (frame.time.first - window_) >> kSpanShift,
       (frame.time.last + window_) >> kSpanShift);
}

void RecentFrames::Update(std::int64_t id, std::int64_t digest, const FrameTime& time) {
  Frame* frame = Find(id);
  if (frame == nullptr) return;
  const std::int64_t oldFirst = (frame->time.first - window_) >> kSpanShift;
  const std::int64_t oldLast = (frame->time.last + window_) >> kSpanShift;
  const std::int64_t newFirst = (time.first - window_) >> kSpanShift;
  const std::int64_t newLast = (time.last + window_) >> kSpanShift;
  frame->time = time;
  const auto index = static_cast<std::size_t>(frame - frames_.data());
  if (newFirst < oldFirst) File(index, digest, newFirst, oldFirst - 1);
  if (newLast > oldLast) File(index, digest, oldLast + 1, newLast);
}

void RecentFrames::Remove(std::int64_t id) {
  if (Frame* frame = Find(id)) frame->gone = true;
}

void RecentFrames::File(std::size_t index, std::int64_t digest, std::int64_t firstSpan,
                        std::int64_t lastSpan) {
  for (std::int64_t span = firstSpan; span <= lastSpan; ++span) {
    filed_.emplace(Key(digest, span), static_cast<std::uint32_t>(index));
  }
}

RecentFrames::Frame* RecentFrames::Find(std::int64_t id) {
  // SQLite gives the id of a frame removed last to the next one: the latest holder is the one.
  const auto after =
      std::upper_bound(frames_.begin(), frames_.end(), id,
                       [](std::int64_t wanted, const Frame& frame) { return wanted < frame.id; });
  if (after == frames_.begin() || std::prev(after)->id != id) return nullptr;
  return &*std::prev(after);
}

}  // namespace morvik
