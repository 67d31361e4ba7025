#include "text/text_log.h"

#include <algorithm>
#include <cstring>

namespace morvik {

TextLog& TextLog::operator=(const TextLog& other) {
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
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    }
    const std::size_t piece = std::min(text.size(), kBlockSize - used);
    std::memcpy(blocks_[size_ / kBlockSize].get() + used, text.data(), piece);
    size_ += piece;
    text.remove_prefix(piece);
  }
}

void TextLog::Clear() {
  blocks_.clear();
  size_ = 0;
}

std::string TextLog::Substring(std::size_t position, std::size_t count) const {
  std::string out;
  if (position >= size_) return out;
  count = std::min(count, size_ - position);
  out.reserve(count);
  while (count > 0) {
    const std::size_t offset = position % kBlockSize;
    const std::size_t piece = std::min(count, kBlockSize - offset);
    out.append(blocks_[position / kBlockSize].get() + offset, piece);
    position += piece;
    count -= piece;
  }
  return out;
}

std::string TextLog::Text() const {
  return Substring(0, size_);
}

bool operator==(const TextLog& log, std::string_view text) {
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
