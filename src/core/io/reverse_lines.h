// Reading a text file's lines from the last to the first, in blocks, without holding the file.
// Lines end at LF; nothing after a final LF is a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "io/io_error.h"

namespace morvik {

struct LineCount {
  std::int64_t lines = 0;
  std::optional<IoError> error;
};

// The number of lines, read forward once.
LineCount CountLines(std::FILE* file);

class ReverseLineReader {
 public:
  struct Line {
    std::string_view text;  // without its LF; valid until the next call
    bool endedByLineFeed;   // false only for a last line without a line end
  };

  ReverseLineReader(std::FILE* file, std::uint64_t size, std::size_t blockSize = 1 << 20);

  // The line before the one returned last, or nullopt at the start of the file (or on a failed
  // read, which error() then tells).
  std::optional<Line> Previous();
  const std::optional<IoError>& error() const { return error_; }

 private:
  bool ReadBlockBefore();

  std::FILE* file_;
  std::size_t blockSize_;
  // The file's bytes from bufferStart_ on, as far as still needed; the spare buffer takes the next
  // block, so that memory once touched is used again.
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<char[]> spare_;
  std::size_t capacity_ = 0;
  std::uint64_t bufferStart_ = 0;   // where buffer_ begins in the file
  std::size_t lineEnd_ = 0;         // where the next line to return ends in buffer_
  std::vector<std::size_t> feeds_;  // the LFs of buffer_ before lineEnd_, found reading forward
  bool nextEndedByLineFeed_ = true;
  bool done_ = false;
  std::optional<IoError> error_;
};

}  // namespace morvik
