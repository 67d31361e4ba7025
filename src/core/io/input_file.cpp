#include "io/input_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvik {

namespace {

IoError NotRegularFile() {
  return IoError{EINVAL, std::string(kNotRegularFile)};
}

}  // namespace

std::variant<OpenedFile, IoError> OpenRegularFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return IoError::FromErrno(errno);
  if (!S_ISREG(status.st_mode)) return NotRegularFile();
  // Non-blocking, in case the path was replaced by a FIFO since; the descriptor's own type is
  // what counts.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return IoError::FromErrno(errno);
  const auto fail = [descriptor](IoError error) {
    ::close(descriptor);
    return error;
  };
  if (::fstat(descriptor, &status) != 0) return fail(IoError::FromErrno(errno));
  if (!S_ISREG(status.st_mode)) return fail(NotRegularFile());
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return fail(IoError::FromErrno(errno));
  }
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (file == nullptr) return fail(IoError::FromErrno(errno));
  return OpenedFile{std::unique_ptr<std::FILE, FileCloser>(file),
                    static_cast<std::uint64_t>(status.st_size)};
}

std::variant<FileContent, IoError> ReadWholeFile(const std::string& path) {
  return ReadSmallFile(path, std::numeric_limits<std::uint64_t>::max() - 1);
}

std::variant<FileContent, IoError> ReadSmallFile(const std::string& path, std::uint64_t mostBytes) {
  auto opened = OpenRegularFile(path);
  if (auto* error = std::get_if<IoError>(&opened)) return std::move(*error);
  std::FILE* file = std::get<OpenedFile>(opened).file.get();
  const IoError tooLarge{EFBIG, "it is larger than " + std::to_string(mostBytes / 1024) + " KiB"};
  const std::uint64_t expected = std::get<OpenedFile>(opened).size;
  if (expected > mostBytes) return tooLarge;
  errno = 0;
  std::size_t capacity = 0;
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  try {
    // One byte more than the file's size, so that its end is seen without growing.
    capacity = static_cast<std::size_t>(expected) + 1;
    bytes = std::make_unique_for_overwrite<char[]>(capacity);
    // A file that is longer than it said (it grows, or has no size) is read on in larger pieces.
    for (;;) {
      if (size == capacity) {
        if (size > mostBytes) return tooLarge;
        const std::size_t larger = static_cast<std::size_t>(std::min<std::uint64_t>(
            capacity + std::max<std::size_t>(capacity / 2, 1 << 16), mostBytes + 1));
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
    return IoError::FromErrno(ENOMEM);
  }
  if (std::ferror(file) != 0) return IoError::FromErrno(errno);
  if (size > mostBytes) return tooLarge;
  return FileContent(std::move(bytes), size);
}

}  // namespace morvik
