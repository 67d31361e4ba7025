// An index from keys to positions in a list, for lists whose entries carry their own key (a
// sample's time, a record's second): one flat table of hashes and positions, no key copies, so
// a million keys take two arrays instead of a million allocations. The keys come from files, so
// they are hashed under a key of the index's own: no file can make them all fall on one slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/keyed_hash.h"

namespace morvik {

class TextKeyIndex {
 public:
  // The position stored for key, or nullopt; keyAt(position) gives the key of a stored position.
  template <typename KeyAt>
  std::optional<std::size_t> Find(std::string_view key, const KeyAt& keyAt) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint64_t hash = Hash(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.position == kEmpty) return std::nullopt;
      if (slot.hash == hash && keyAt(slot.position) == key) return slot.position;
    }
  }

  // Stores position under key unless the key is there already; true when stored.
  template <typename KeyAt>
  bool Insert(std::string_view key, std::size_t position, const KeyAt& keyAt) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    const std::uint64_t hash = Hash(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.position == kEmpty) {
        slot = {hash, position};
        ++size_;
        return true;
      }
      if (slot.hash == hash && keyAt(slot.position) == key) return false;
    }
  }

 private:
  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t position = kEmpty;
  };

  std::uint64_t Hash(std::string_view key) const { return hash_(key); }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.position == kEmpty) continue;
      std::size_t i = slot.hash & mask_;
      while (slots_[i].position != kEmpty) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }

  KeyedTextHash hash_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace morvik
