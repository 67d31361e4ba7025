/*
 * Two threads make chunks of text in parallel and take turns writing them to one file. ChunkTurns
 * holds the number of the next chunk to write and the first failure, which ends the waiting on
 * both sides.
 */
#include "io/ordered_chunks.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace morvik {

// Growing moves the text, so pointers from an earlier call become invalid. With 90 of 100
// characters used and 500 asked for, the new capacity is max(200, 590) = 590.
char* ChunkText::Room(std::size_t room) {
  if (capacity_ - size_ < room) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + room);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

namespace {

class ChunkTurns {
 public:
  // Waits until chunk k may be written; false when the work was given up.
  bool WaitFor(std::int64_t chunk) {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [&] { return next_ == chunk || failure_; });
    return !failure_;
  }
  void Written() {
    {
      const std::lock_guard lock(mutex_);
      ++next_;
    }
    turn_.notify_all();
  }
  void Fail(std::exception_ptr failure) {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::move(failure);
    }
    turn_.notify_all();
  }
  // Reads failure_ without the lock, so it may be called only once no other thread uses this
  // object.
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  std::int64_t next_ = 0;
  std::exception_ptr failure_;
};

void MakeAndWrite(OutputFile& file, std::int64_t count, const ChunkMaker& make, std::int64_t first,
                  std::int64_t step, ChunkTurns& turns) {
  try {
    ChunkText text;
    for (std::int64_t chunk = first; chunk < count; chunk += step) {
      text.Clear();
      // Made before waiting for the turn, so both threads can work at once; only the write is
      // serial.
      make(chunk, text);
      if (!turns.WaitFor(chunk)) return;
      file.Write(text.View());
      turns.Written();
    }
  } catch (...) {
    // Wakes the other thread, which would otherwise wait forever for a chunk that never gets
    // written.
    turns.Fail(std::current_exception());
  }
}

}  // namespace

void WriteChunksInOrder(OutputFile& file, std::int64_t count, const ChunkMaker& make) {
  ChunkTurns turns;
  std::thread second;
  try {
    second =
        std::thread(MakeAndWrite, std::ref(file), count, std::cref(make), 1, 2, std::ref(turns));
  } catch (const std::system_error&) {
    // With step 1 each chunk is already next in turn, so WaitFor never blocks.
    MakeAndWrite(file, count, make, 0, 1, turns);
    turns.RethrowFailure();
    return;
  }
  // This thread takes chunks 0, 2, 4 and the second 1, 3, 5. MakeAndWrite catches every exception,
  // so the join is always reached.
  MakeAndWrite(file, count, make, 0, 2, turns);
  second.join();
  turns.RethrowFailure();
}

}  // namespace morvik
