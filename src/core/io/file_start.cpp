/*
 * Reads the first bytes of a regular file, either to compare them or to return them. Both
 * functions check the type by name before opening and again on the descriptor, since the name can
 * change in between. They differ on symlinks: the comparison refuses one, the reader follows it.
 */
#include "io/file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace morvik {

bool RegularFileStartsWith(const std::string& path, std::string_view start) {
  // A device is not even opened (opening some, a serial port, has effects of its own); O_NONBLOCK:
  // should the name change meanwhile, the open of a FIFO still returns at once, and fstat tells.
  struct stat named {};
  // lstat looks at the link itself, so a symlink fails here; O_NOFOLLOW below refuses one put in
  // place afterwards.
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::string begins(start.size(), '\0');
  std::size_t have = 0;
  while (regular && have < begins.size()) {
    // One read may return less than asked, so the loop goes on until the length is reached or the
    // file ends.
    const ssize_t got = ::read(fd, begins.data() + have, begins.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // A file shorter than start gives false; an empty start matches any regular file that opens.
  return regular && have == begins.size() && begins == start;
}

FileStart ReadFileStart(const std::string& path, std::size_t most) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0)
    return {{}, errno == ENOENT ? std::string("no such file") : std::string(std::strerror(errno))};
  if (S_ISDIR(named.st_mode)) return {{}, "it is a folder"};
  if (!S_ISREG(named.st_mode)) return {{}, "it is not a regular file"};
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {{}, std::string(std::strerror(errno))};
  FileStart start;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {{}, "it is not a regular file"};
  }
  start.bytes.resize(most);
  std::size_t have = 0;
  while (have < most) {
    const ssize_t got = ::read(fd, start.bytes.data() + have, most - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Bytes read before the error are still returned, together with the problem.
      start.problem = std::strerror(errno);
      break;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  start.bytes.resize(have);
  return start;
}

}  // namespace morvik
