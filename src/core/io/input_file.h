// Reading an input file whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <variant>

#include "io/io_error.h"

namespace morvik {

// A file's bytes, in memory that is written once: it is never zeroed before the file fills it.
class FileContent {
 public:
  FileContent() = default;
  FileContent(std::unique_ptr<char[]> bytes, std::size_t size)
      : bytes_(std::move(bytes)), size_(size) {}
  std::string_view View() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// The file's bytes, or the reason they cannot be had (a file too large for memory included).
std::variant<FileContent, IoError> ReadWholeFile(const std::string& path);

}  // namespace morvik
