// Pieces of bytes appended one after the other into large blocks that never move: appending never
// copies what is there, and a piece stays where it is until the arena is cleared. A piece never
// crosses from one block into the next.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "memory/block_supply.h"
#include "memory/large_block.h"

namespace morvik {

class ByteArena {
 public:
  // Where a piece is: its block and its offset there.
  struct Place {
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
  };

  // Keeps a piece of at most kLargeBlockSize bytes; an empty piece takes no room.
  Place Append(std::span<const std::uint8_t> bytes) {
    assert(bytes.size() <= kLargeBlockSize);
    if (bytes.empty()) return {};
    if (blocks_.empty()) {
      blocks_.push_back(supply_.Take());
    } else if (used_ + bytes.size() > kLargeBlockSize) {
      ++filled_;
      used_ = 0;
      if (filled_ == blocks_.size()) blocks_.push_back(supply_.Take());
    }
    const Place place{static_cast<std::uint32_t>(filled_), static_cast<std::uint32_t>(used_)};
    std::memcpy(blocks_[filled_].Data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return place;
  }

  std::span<const std::uint8_t> Piece(Place place, std::size_t size) const {
    if (size == 0) return {};
    return {reinterpret_cast<const std::uint8_t*>(blocks_[place.block].Data()) + place.offset,
            size};
  }

  // Forgets every piece; the blocks are kept for the pieces to come.
  void Clear() {
    filled_ = 0;
    used_ = 0;
  }

 private:
  BlockSupply supply_;
  std::vector<LargeBlock> blocks_;
  std::size_t filled_ = 0;  // the block being filled
  std::size_t used_ = 0;    // its bytes in use
};

}  // namespace morvik
