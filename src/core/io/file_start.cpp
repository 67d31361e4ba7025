#include "io/file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace morvik {

bool RegularFileStartsWith(const std::string& path, std::string_view start) {
  // O_NONBLOCK: the open of a FIFO or a device returns at once, and fstat then tells it apart.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::string begins(start.size(), '\0');
  std::size_t have = 0;
  while (regular && have < begins.size()) {
    const ssize_t got = ::read(fd, begins.data() + have, begins.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return regular && have == begins.size() && begins == start;
}

}  // namespace morvik
