// Memory for the stores that grow with the input (records, the telemetry dump, long texts), taken
// in blocks of 2 MiB that the system may back with huge pages.
//
// On the machines the program runs on, the first touch of new memory costs a page fault per
// 4 KiB page, which makes writing a year of records several times slower than the work itself; a
// huge page is one fault per 2 MiB. The memory comes as it is (not zeroed for the caller).
#pragma once

#include <cstddef>

namespace morvik {

inline constexpr std::size_t kLargeBlockSize = std::size_t{2} << 20;

class LargeBlock {
 public:
  LargeBlock() = default;
  // A new block of kLargeBlockSize bytes; throws std::bad_alloc when there is no memory. With
  // hugePages false, only the pages touched are taken, 4 KiB at a time: cheaper for a block that
  // may stay mostly unused.
  static LargeBlock Allocate(bool hugePages = true);

  ~LargeBlock();
  LargeBlock(LargeBlock&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = nullptr; }
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  std::byte* Data() const { return bytes_; }
  char* Chars() const { return reinterpret_cast<char*>(bytes_); }

 private:
  explicit LargeBlock(std::byte* bytes) : bytes_(bytes) {}

  std::byte* bytes_ = nullptr;
};

}  // namespace morvik
