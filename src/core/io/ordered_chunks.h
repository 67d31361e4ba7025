// Writes a long file made of numbered chunks of text on two threads: each thread makes every other
// chunk and writes it when its turn comes, so that making the text and copying it into the file
// system run on two cores while the file still gets the chunks in order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "io/output_file.h"

namespace morvik {

// The text of one chunk, written straight into memory that is taken as it is needed and never
// filled in advance.
class ChunkText {
 public:
  // Where at least room more characters can be written.
  char* Room(std::size_t room);
  // The text now ends at end (within the room last asked for).
  void EndAt(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  std::string_view View() const { return {data_.get(), size_}; }
  void Clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Makes chunk k (0 to count - 1) into an empty text; called on either thread.
using ChunkMaker = std::function<void(std::int64_t chunk, ChunkText& text)>;

// Writes chunks 0 to count - 1 to the file in order. Without a second thread to be had, one
// thread does it all; an exception of make is thrown again here once both threads have stopped.
void WriteChunksInOrder(OutputFile& file, std::int64_t count, const ChunkMaker& make);

}  // namespace morvik
