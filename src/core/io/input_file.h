// Opening an input file, and reading one whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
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

// What the "Open Error" box says of a path that names a folder, a FIFO, a device or a socket.
inline constexpr std::string_view kNotRegularFile = "not a regular file";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct OpenedFile {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::uint64_t size = 0;  // at the time it was opened
};

// Only a regular file (or a symlink to one) is opened: a FIFO would block the program in its
// open, and a device such as /dev/zero would feed it without end. A device is not even opened,
// since opening some (a serial port) has effects of its own.
std::variant<OpenedFile, IoError> OpenRegularFile(const std::string& path);

// The file's bytes, or the reason they cannot be had (a file too large for memory included).
std::variant<FileContent, IoError> ReadWholeFile(const std::string& path);

// The same for a file that must be small (a settings file): one of more than mostBytes, as it is
// opened or as it grows while it is read, is refused with EFBIG and "it is larger than N KiB"
// before more than mostBytes + 1 bytes are held.
std::variant<FileContent, IoError> ReadSmallFile(const std::string& path, std::uint64_t mostBytes);

}  // namespace morvik
