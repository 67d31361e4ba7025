/*
 * Appends text piecewise into fixed-size blocks while recording where lines begin, then finds
 * characters again by dividing a position by the block size. Append is the sole writer of text:
 * copying goes through it too, so size_, blocks_ and lineStarts_ advance together. The line
 * queries use lineStarts_ and leave joining across blocks to Substring.
 */
#include "text/text_log.h"

#include <algorithm>
#include <cstring>

namespace morvik {

TextLog& TextLog::operator=(const TextLog& other) {
  // Clear would destroy the source before it is read if a log were assigned to itself.
  if (this != &other) {
    Clear();
    other.ForEachPiece([this](std::string_view piece) { Append(piece); });
  }
  return *this;
}

void TextLog::Append(std::string_view text) {
  while (!text.empty()) {
    const std::size_t used = size_ % kBlockSize;
    if (used == 0 && size_ / kBlockSize == blocks_.size()) {
      blocks_.push_back(supply_.Take());
    }
    const std::size_t piece = std::min(text.size(), kBlockSize - used);
    std::memcpy(blocks_[size_ / kBlockSize].Chars() + used, text.data(), piece);
    const std::string_view written = text.substr(0, piece);
    for (std::size_t at = written.find('\n'); at != std::string_view::npos;
         at = written.find('\n', at + 1)) {
      // The position just after the line end is stored even when nothing follows it yet; LineCount
      // sorts that case out.
      lineStarts_.push_back(size_ + at + 1);
    }
    size_ += piece;
    text.remove_prefix(piece);
  }
}

void TextLog::Clear() {
  blocks_.clear();
  size_ = 0;
  lineStarts_.clear();
}

std::int64_t TextLog::LineCount() const {
  // "a\nb" has one stored start, 2, and size 3, so it counts 2 lines; "a\n" has size 2, equal to
  // that start, and counts 1.
  const std::size_t lastStart = lineStarts_.empty() ? 0 : lineStarts_.back();
  return static_cast<std::int64_t>(lineStarts_.size()) + (size_ > lastStart ? 1 : 0);
}

std::string TextLog::Line(std::int64_t i) const {
  if (i < 0 || i >= LineCount()) return {};
  const auto index = static_cast<std::size_t>(i);
  const std::size_t start = index == 0 ? 0 : lineStarts_[index - 1];
  const std::size_t end = index < lineStarts_.size() ? lineStarts_[index] : size_;
  std::string line = Substring(start, end - start);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string TextLog::Substring(std::size_t position, std::size_t count) const {
  std::string out;
  if (position >= size_) return out;
  // Clamping by subtraction cannot overflow, whereas position + count could for a huge count.
  count = std::min(count, size_ - position);
  out.reserve(count);
  while (count > 0) {
    const std::size_t offset = position % kBlockSize;
    const std::size_t piece = std::min(count, kBlockSize - offset);
    out.append(blocks_[position / kBlockSize].Chars() + offset, piece);
    position += piece;
    count -= piece;
  }
  return out;
}

std::string TextLog::Text() const {
  return Substring(0, size_);
}

bool operator==(const TextLog& log, std::string_view text) {
  // Equal lengths keep at within text, so substr below cannot throw.
  if (log.size_ != text.size()) return false;
  bool equal = true;
  std::size_t at = 0;
  log.ForEachPiece([&](std::string_view piece) {
    equal = equal && text.substr(at, piece.size()) == piece;
    at += piece.size();
  });
  return equal;
}

std::ostream& operator<<(std::ostream& out, const TextLog& log) {
  log.ForEachPiece([&out](std::string_view piece) { out << piece; });
  return out;
}

}  // namespace morvik
