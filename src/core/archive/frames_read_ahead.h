// The frames of a span read ahead on a thread of their own, in chunks, while the caller works on
// the chunk before: a load of a year from the archive costs about what decoding its frames
// costs, the reading of the table hidden behind it.
//
// While it lives it is the only user of the archive: the caller touches the archive again only
// once it has ended (Next returned none, or it was destroyed).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "archive/archive.h"

namespace morvik {

class FramesReadAhead {
 public:
  // [from, to] in milliseconds, both included, in time order as ForEachFrame gives them.
  FramesReadAhead(Archive& archive, std::int64_t fromMilliseconds, std::int64_t toMilliseconds);
  // Stops the reading where it is.
  ~FramesReadAhead();
  FramesReadAhead(const FramesReadAhead&) = delete;
  FramesReadAhead& operator=(const FramesReadAhead&) = delete;

  // The next frames, valid until the next call; empty once every frame was handed over or the
  // archive failed (Problem then says why).
  std::span<const ArchivedFrame> Next();
  const std::optional<ArchiveProblem>& Problem() const { return problem_; }

 private:
  struct Chunk {
    std::vector<ArchivedFrame> frames;  // their bytes in bytes
    std::vector<std::uint8_t> bytes;
  };
  void Read(Archive& archive, std::int64_t from, std::int64_t to);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> ready_;
  bool done_ = false;     // the reader handed over its last chunk
  bool stopped_ = false;  // the caller wants no more
  std::optional<ArchiveProblem> problem_;
  Chunk current_;  // the caller's
  std::thread reader_;
};

}  // namespace morvik
