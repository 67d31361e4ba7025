#include "memory/large_block.h"

#include <cstdint>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace morvik {

#if defined(__linux__)

LargeBlock LargeBlock::Allocate(bool hugePages) {
  // Mapped with room to spare and trimmed to a 2 MiB boundary: only an aligned block can be one
  // huge page.
  const std::size_t mapped = 2 * kLargeBlockSize;
  void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(area);
  const std::uintptr_t aligned = (start + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
  if (aligned > start) munmap(area, aligned - start);
  const std::uintptr_t end = aligned + kLargeBlockSize;
  if (start + mapped > end) munmap(reinterpret_cast<void*>(end), start + mapped - end);
  auto* block = reinterpret_cast<std::byte*>(aligned);
  // A hint: without huge pages it still works.
  if (hugePages) madvise(block, kLargeBlockSize, MADV_HUGEPAGE);
  return LargeBlock(block);
}

LargeBlock::~LargeBlock() {
  if (bytes_ != nullptr) munmap(bytes_, kLargeBlockSize);
}

#else

LargeBlock LargeBlock::Allocate(bool) {
  return LargeBlock(new std::byte[kLargeBlockSize]);
}

LargeBlock::~LargeBlock() {
  delete[] bytes_;
}

#endif

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    LargeBlock released(std::exchange(bytes_, other.bytes_));
    other.bytes_ = nullptr;
  }
  return *this;
}

}  // namespace morvik
