#include "archive/frames_read_ahead.h"

namespace morvik {

namespace {

// Frames of a chunk, and the chunks read ahead at most: a few hundred kilobytes waiting.
constexpr std::size_t kChunkFrames = 2048;
constexpr std::size_t kMostChunksAhead = 4;
constexpr std::size_t kChunkBytes = kChunkFrames * 160;

}  // namespace

FramesReadAhead::FramesReadAhead(Archive& archive, std::int64_t fromMilliseconds,
                                 std::int64_t toMilliseconds)
    : reader_([this, &archive, fromMilliseconds, toMilliseconds] {
        Read(archive, fromMilliseconds, toMilliseconds);
      }) {}

FramesReadAhead::~FramesReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  reader_.join();
}

void FramesReadAhead::Read(Archive& archive, std::int64_t from, std::int64_t to) {
  Chunk chunk;
  std::vector<std::pair<std::size_t, std::size_t>> places;  // of each frame's bytes in the chunk
  const auto handOver = [&] {
    for (std::size_t i = 0; i < chunk.frames.size(); ++i)
      chunk.frames[i].ax25 = std::span(chunk.bytes).subspan(places[i].first, places[i].second);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || ready_.size() < kMostChunksAhead; });
    if (stopped_) return false;
    // The vectors move with their storage: the spans stay valid.
    ready_.push_back(std::move(chunk));
    lock.unlock();
    changed_.notify_all();
    chunk = Chunk{};
    places.clear();
    return true;
  };
  const auto problem = archive.ForEachFrame(from, to, [&](const ArchivedFrame& frame) {
    if (chunk.frames.empty()) {
      chunk.frames.reserve(kChunkFrames);
      chunk.bytes.reserve(kChunkBytes);
    }
    places.emplace_back(chunk.bytes.size(), frame.ax25.size());
    chunk.bytes.insert(chunk.bytes.end(), frame.ax25.begin(), frame.ax25.end());
    chunk.frames.push_back({frame.id, frame.time, frame.spreadMilliseconds, {}});
    return chunk.frames.size() < kChunkFrames || handOver();
  });
  if (!chunk.frames.empty()) handOver();
  {
    const std::lock_guard lock(mutex_);
    problem_ = problem;
    done_ = true;
  }
  changed_.notify_all();
}

std::span<const ArchivedFrame> FramesReadAhead::Next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !ready_.empty() || done_; });
  if (ready_.empty()) return {};
  current_ = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  changed_.notify_all();
  return current_.frames;
}

}  // namespace morvik
