// Large blocks for a store that keeps growing, each made ready on a second thread before it is
// needed: a new block's first touch (a fault and a cleared page per 4 KiB or 2 MiB) costs more on
// the machines the program runs on than filling it, and while a store grows the second core is
// idle. A store of one block takes it as it comes, page by page; from the second block on, the
// next is always prepared ahead, in huge pages where the system has them.
#pragma once

#include <future>

#include "memory/large_block.h"

namespace morvik {

class BlockSupply {
 public:
  BlockSupply() = default;
  BlockSupply(BlockSupply&&) noexcept = default;
  BlockSupply& operator=(BlockSupply&&) noexcept = default;
  // Waits for a block still being prepared.
  ~BlockSupply() = default;

  LargeBlock Take();

 private:
  std::future<LargeBlock> next_;
  int taken_ = 0;
};

}  // namespace morvik
