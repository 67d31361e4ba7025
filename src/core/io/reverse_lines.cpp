#include "io/reverse_lines.h"

#include <algorithm>
#include <array>

namespace morvik {

LineCount CountLines(std::FILE* file) {
  LineCount count;
  std::array<char, 1 << 16> chunk;
  char last = '\n';
  errno = 0;
  for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
    count.lines += std::count(chunk.data(), chunk.data() + got, '\n');
    last = chunk[got - 1];
  }
  if (std::ferror(file)) count.error = IoError::FromErrno(errno);
  if (last != '\n') ++count.lines;  // a last line without a line end
  return count;
}

ReverseLineReader::ReverseLineReader(std::FILE* file, std::uint64_t size, std::size_t blockSize)
    : file_(file), blockSize_(std::max<std::size_t>(blockSize, 1)), bufferStart_(size) {
  done_ = size == 0;
  if (!done_ && ReadBlockBefore()) {
    if (buffer_[lineEnd_ - 1] == '\n') {
      --lineEnd_;  // the empty piece after a final LF is not a line
    } else {
      nextEndedByLineFeed_ = false;
    }
  }
}

bool ReverseLineReader::ReadBlockBefore() {
  // A line longer than a block is read in ever larger blocks, so that it is copied a few times
  // only, however long it is.
  const std::uint64_t want = std::max<std::uint64_t>(blockSize_, lineEnd_);
  const std::uint64_t start = bufferStart_ > want ? bufferStart_ - want : 0;
  const auto length = static_cast<std::size_t>(bufferStart_ - start);
  if (length + lineEnd_ > capacity_) {
    capacity_ = length + lineEnd_;
    auto grown = std::make_unique_for_overwrite<char[]>(capacity_);
    if (lineEnd_ > 0) std::copy_n(buffer_.get(), lineEnd_, grown.get());
    buffer_ = std::move(grown);
    spare_ = std::make_unique_for_overwrite<char[]>(capacity_);
  }
  errno = 0;
  if (std::fseek(file_, static_cast<long>(start), SEEK_SET) != 0 ||
      std::fread(spare_.get(), 1, length, file_) != length) {
    error_ = IoError::FromErrno(errno != 0 ? errno : EIO);
    done_ = true;
    return false;
  }
  std::copy_n(buffer_.get(), lineEnd_, spare_.get() + length);
  std::swap(buffer_, spare_);
  bufferStart_ = start;
  lineEnd_ += length;
  // The part kept from before holds no LF; the new block's are found forward, where searching
  // is fast, and handed out from the last.
  feeds_.clear();
  const std::string_view block(buffer_.get(), length);
  for (std::size_t at = block.find('\n'); at != std::string_view::npos;
       at = block.find('\n', at + 1)) {
    feeds_.push_back(at);
  }
  return true;
}

std::optional<ReverseLineReader::Line> ReverseLineReader::Previous() {
  while (!done_) {
    const std::string_view before(buffer_.get(), lineEnd_);
    while (!feeds_.empty() && feeds_.back() >= lineEnd_) feeds_.pop_back();
    if (!feeds_.empty()) {
      const std::size_t feed = feeds_.back();
      feeds_.pop_back();
      const Line line{before.substr(feed + 1), nextEndedByLineFeed_};
      lineEnd_ = feed;
      nextEndedByLineFeed_ = true;
      return line;
    }
    if (bufferStart_ == 0) {
      done_ = true;
      return Line{before, nextEndedByLineFeed_};
    }
    if (!ReadBlockBefore()) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace morvik
