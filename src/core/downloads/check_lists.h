// The lists the reassembly check fills, one entry per check number. Fragment numbers have three
// decimal digits, so check numbers from 1000 on can never be found: however many of them an
// announced size asks for (up to 22 million), they are kept as one range, not one by one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "downloads/file_fragment.h"

namespace morvik {

inline constexpr std::int64_t kFirstUnnumberedFragment = 1000;

// The check numbers found missing, in ascending order.
class MissingFragments {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::int64_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::int64_t;

    Iterator() = default;
    Iterator(const MissingFragments* list, std::size_t i) : list_(list), i_(i) {}
    std::int64_t operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }

   private:
    const MissingFragments* list_ = nullptr;
    std::size_t i_ = 0;
  };

  void clear() {
    listed_.clear();
    rangeFirst_ = rangeEnd_ = 0;
  }
  bool empty() const { return size() == 0; }
  std::size_t size() const {
    return listed_.size() + static_cast<std::size_t>(rangeEnd_ - rangeFirst_);
  }
  std::int64_t operator[](std::size_t i) const {
    return i < listed_.size() ? listed_[i]
                              : rangeFirst_ + static_cast<std::int64_t>(i - listed_.size());
  }
  std::int64_t back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Numbers arrive in ascending order; a range [first, end) comes after every listed number.
  void push_back(std::int64_t number) { listed_.push_back(number); }
  void AppendRange(std::int64_t first, std::int64_t end) {
    if (end <= first) return;
    rangeFirst_ = first;
    rangeEnd_ = end;
  }

  operator std::vector<std::int64_t>() const { return {begin(), end()}; }
  friend bool operator==(const MissingFragments& a, const MissingFragments& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const MissingFragments& a, const std::vector<std::int64_t>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend std::ostream& operator<<(std::ostream& out, const MissingFragments& list) {
    out << '{';
    for (std::size_t i = 0; i < list.size() && i < 64; ++i) out << (i ? ", " : "") << list[i];
    if (list.size() > 64) out << ", ... (" << list.size() << " numbers)";
    return out << '}';
  }

 private:
  std::vector<std::int64_t> listed_;
  std::int64_t rangeFirst_ = 0;
  std::int64_t rangeEnd_ = 0;
};

// One entry per check number: the fragment found for it, or a placeholder of 192 zero bytes.
class FilledFragments {
 public:
  void Clear() {
    found_.clear();
    slots_.clear();
    trailingPlaceholders_ = 0;
  }
  void AppendFound(const FileFragment& fragment) {
    slots_.push_back(static_cast<std::int32_t>(found_.size()));
    found_.push_back(fragment);
  }
  void AppendPlaceholder() { slots_.push_back(-1); }
  // Placeholders for the check numbers after every other entry.
  void AppendPlaceholders(std::int64_t count) { trailingPlaceholders_ += count; }

  std::size_t Size() const {
    return slots_.size() + static_cast<std::size_t>(trailingPlaceholders_);
  }
  // The fragment of check number i, or nullptr for a placeholder.
  const FileFragment* Found(std::size_t i) const {
    const std::int32_t slot = i < slots_.size() ? slots_[i] : -1;
    return slot >= 0 ? &found_[static_cast<std::size_t>(slot)] : nullptr;
  }
  // One past the last check number that has a fragment (0 when none has).
  std::size_t FoundThrough() const {
    for (std::size_t i = slots_.size(); i > 0; --i) {
      if (slots_[i - 1] >= 0) return i;
    }
    return 0;
  }
  // Entry i (check number i) as listed: "012 | 48656C..." or the placeholder "012 | 000...0".
  std::string EntryText(std::size_t i) const;

 private:
  std::vector<FileFragment> found_;
  std::vector<std::int32_t> slots_;  // index into found_, or -1 for a placeholder
  std::int64_t trailingPlaceholders_ = 0;
};

}  // namespace morvik
