// FragmentStore: every fragment frame taken in, in order of arrival, as the bytes of its AX.25
// frame (FrameBuffer 2 to FrameLength). The frames share large blocks, so a year of fragments is a
// few allocations, not one per frame, and nothing is copied as the store grows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "memory/byte_arena.h"

namespace morvik {

class FragmentStore {
 public:
  void Append(std::span<const std::uint8_t> ax25Frame) {
    frames_.push_back({bytes_.Append(ax25Frame), static_cast<std::uint32_t>(ax25Frame.size())});
  }
  void Clear() {
    bytes_.Clear();
    frames_.clear();
  }
  std::size_t Size() const { return frames_.size(); }
  bool Empty() const { return frames_.empty(); }
  // Fragment i's frame; valid until the store is cleared.
  std::span<const std::uint8_t> Frame(std::size_t i) const {
    return bytes_.Piece(frames_[i].place, frames_[i].size);
  }

 private:
  struct StoredFrame {
    ByteArena::Place place;
    std::uint32_t size;
  };
  ByteArena bytes_;
  std::vector<StoredFrame> frames_;
};

}  // namespace morvik
