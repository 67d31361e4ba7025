// Writes a long file in large blocks on a second thread: the caller fills one block while the block
// before it goes to the file, so that making the text and copying it into the file system take
// turns on two cores instead of one after the other.
#pragma once

#include <cstddef>
#include <future>

#include "io/output_file.h"
#include "memory/large_block.h"

namespace morvik {

class BlockWriter {
 public:
  static constexpr std::size_t kBlockSize = kLargeBlockSize;

  explicit BlockWriter(OutputFile& file);
  // Waits for the last block to be written.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Where the caller writes: the free part of the block being filled, from at to its end.
  char* At() const { return at_; }
  std::size_t Room() const {
    return static_cast<std::size_t>(blocks_[filling_].Chars() + kBlockSize - at_);
  }
  void Advance(char* end) { at_ = end; }
  // Hands the filled part of the block to the file and starts the next block.
  void Hand();
  // Hands the last block over and waits until everything is written.
  void Finish();

 private:
  void WaitForWrite();

  OutputFile& file_;
  LargeBlock blocks_[2];
  int filling_ = 0;
  char* at_;
  std::future<void> writing_;
};

}  // namespace morvik
