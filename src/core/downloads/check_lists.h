// The lists the reassembly check fills, in check-number order. Fragment numbers have three decimal
// digits, so check numbers from 1000 on can never be found: however many of them an announced size
// asks for (up to 22 million), each list ends with one entry for all of them, "1000-<last check
// number>", and nothing is kept or listed per such number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "downloads/file_fragment.h"

namespace morvik {

inline constexpr std::int64_t kFirstUnnumberedFragment = 1000;

// "1000-<last>": the entry of the check numbers kFirstUnnumberedFragment to last.
std::string UnnumberedEntryText(std::int64_t last);

// The check numbers found missing, in ascending order.
class MissingFragments {
 public:
  void Clear() {
    numbered_.clear();
    lastUnnumbered_.reset();
  }
  // A number below kFirstUnnumberedFragment, above those appended before.
  void Append(std::int64_t number) { numbered_.push_back(number); }
  // Every check number from kFirstUnnumberedFragment to last.
  void AppendUnnumbered(std::int64_t last) { lastUnnumbered_ = last; }

  bool Empty() const { return numbered_.empty() && !lastUnnumbered_; }
  // How many check numbers are missing, each unnumbered one counted.
  std::size_t Count() const {
    return numbered_.size() +
           (lastUnnumbered_
                ? static_cast<std::size_t>(*lastUnnumbered_ - kFirstUnnumberedFragment + 1)
                : 0);
  }
  // The entries as listed: each number below kFirstUnnumberedFragment, then one for the others.
  std::size_t Size() const { return numbered_.size() + (lastUnnumbered_ ? 1 : 0); }
  // Entry i as listed: "17", or "1000-22369621" for the last.
  std::string EntryText(std::size_t i) const;

  friend bool operator==(const MissingFragments&, const MissingFragments&) = default;

 private:
  std::vector<std::int64_t> numbered_;
  std::optional<std::int64_t> lastUnnumbered_;
};

// One entry per check number below kFirstUnnumberedFragment: the fragment found for it, or a
// placeholder of 192 zero bytes; then one entry for every check number from there on.
class FilledFragments {
 public:
  void Clear() {
    found_.clear();
    slots_.clear();
    lastUnnumbered_.reset();
  }
  void AppendFound(const FileFragment& fragment) {
    slots_.push_back(static_cast<std::int32_t>(found_.size()));
    found_.push_back(fragment);
  }
  void AppendPlaceholder() { slots_.push_back(-1); }
  // Placeholders for every check number from kFirstUnnumberedFragment to last.
  void AppendUnnumbered(std::int64_t last) { lastUnnumbered_ = last; }

  // The entries as listed.
  std::size_t Size() const { return slots_.size() + (lastUnnumbered_ ? 1 : 0); }
  // Entry i as listed: "012 | 48656C...", the placeholder "012 | 000...0", or "1000-22369621"
  // for the last.
  std::string EntryText(std::size_t i) const;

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

 private:
  std::vector<FileFragment> found_;
  std::vector<std::int32_t> slots_;  // index into found_, or -1 for a placeholder
  std::optional<std::int64_t> lastUnnumbered_;
};

}  // namespace morvik
