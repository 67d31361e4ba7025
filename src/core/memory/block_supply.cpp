#include "memory/block_supply.h"

#include <system_error>

namespace morvik {

namespace {

constexpr std::size_t kPageSize = 4096;

LargeBlock ReadyBlock() {
  LargeBlock block = LargeBlock::Allocate();
  volatile std::byte* bytes = block.Data();
  for (std::size_t at = 0; at < kLargeBlockSize; at += kPageSize) bytes[at] = std::byte{0};
  return block;
}

}  // namespace

LargeBlock BlockSupply::Take() {
  // The first block of a store may stay nearly empty: it takes only the pages it touches.
  LargeBlock block = next_.valid() ? next_.get() : LargeBlock::Allocate(taken_ > 0);
  if (++taken_ >= 2) {
    try {
      next_ = std::async(std::launch::async, ReadyBlock);
    } catch (const std::system_error&) {
      // No thread to be had: the next block comes as it is, like the first.
    }
  }
  return block;
}

}  // namespace morvik
