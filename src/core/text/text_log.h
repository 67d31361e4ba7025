// A long text that only grows at its end, such as the telemetry dump of a year of frames.
//
// Kept in large blocks of fixed size, so that appending never moves what is already written: memory
// is touched once per byte kept, and a text of hundreds of megabytes needs no copy of itself to
// grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "memory/block_supply.h"
#include "memory/large_block.h"

namespace morvik {

class TextLog {
 public:
  static constexpr std::size_t kBlockSize = kLargeBlockSize;

  TextLog() = default;
  explicit TextLog(std::string_view text) { Append(text); }
  TextLog(const TextLog& other) { *this = other; }
  TextLog& operator=(const TextLog& other);
  TextLog(TextLog&&) noexcept = default;
  TextLog& operator=(TextLog&&) noexcept = default;

  void Append(std::string_view text);
  TextLog& operator+=(std::string_view text) {
    Append(text);
    return *this;
  }
  void Clear();
  void Assign(std::string_view text) {
    Clear();
    Append(text);
  }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // The pieces of the text in order, each inside one block.
  template <typename Visit>
  void ForEachPiece(Visit&& visit) const {
    std::size_t left = size_;
    for (const auto& block : blocks_) {
      const std::size_t piece = left < kBlockSize ? left : kBlockSize;
      if (piece == 0) break;
      visit(std::string_view(block.Chars(), piece));
      left -= piece;
    }
  }

  // Lines as a viewer shows them: a text ending in a line end has no empty line after it.
  std::int64_t LineCount() const;
  // Line i (0-based) without its line end.
  std::string Line(std::int64_t i) const;

  // Characters from position, at most count of them.
  std::string Substring(std::size_t position, std::size_t count) const;
  std::string Text() const;

  friend bool operator==(const TextLog& log, std::string_view text);
  friend std::ostream& operator<<(std::ostream& out, const TextLog& log);

 private:
  BlockSupply supply_;
  std::vector<LargeBlock> blocks_;
  std::size_t size_ = 0;
  std::vector<std::size_t> lineStarts_;  // where every line after the first begins
};

}  // namespace morvik
