#include "io/input_file.h"

#include <cstdio>
#include <new>

namespace morvik {

std::variant<std::string, IoError> ReadWholeFile(const std::string& path) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return IoError::FromErrno(errno);
  std::string content;
  try {
    char chunk[1 << 16];
    for (;;) {
      errno = 0;
      const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
      content.append(chunk, got);
      if (got < sizeof chunk) break;
    }
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    return IoError::FromErrno(ENOMEM);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return IoError::FromErrno(error);
  return content;
}

}  // namespace morvik
