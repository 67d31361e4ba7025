#include "io/input_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace morvik {

std::variant<FileContent, IoError> ReadWholeFile(const std::string& path) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return IoError::FromErrno(errno);
  std::error_code ec;
  const auto expected = std::filesystem::file_size(path, ec);
  std::size_t capacity = 0;
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  try {
    // One byte more than the file's size, so that its end is seen without growing.
    capacity = (ec ? 0 : static_cast<std::size_t>(expected)) + 1;
    bytes = std::make_unique_for_overwrite<char[]>(capacity);
    // A file that is longer than it said (it grows, or has no size) is read on in larger pieces.
    for (;;) {
      if (size == capacity) {
        const std::size_t larger = capacity + std::max<std::size_t>(capacity / 2, 1 << 16);
        auto grown = std::make_unique_for_overwrite<char[]>(larger);
        if (size > 0) std::memcpy(grown.get(), bytes.get(), size);
        bytes = std::move(grown);
        capacity = larger;
      }
      const std::size_t got = std::fread(bytes.get() + size, 1, capacity - size, file);
      size += got;
      if (got == 0 || std::feof(file) || std::ferror(file)) break;
    }
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    return IoError::FromErrno(ENOMEM);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return IoError::FromErrno(error);
  return FileContent(std::move(bytes), size);
}

}  // namespace morvik
