#include "io/exclusive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace morvik {

std::variant<ExclusiveLock, IoError> ExclusiveLock::Take(int descriptor) {
  // The duplicate shares the open file that the lock belongs to.
  const int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return IoError::FromErrno(errno);
  ExclusiveLock lock(own);
  while (::flock(own, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return IoError::FromErrno(errno);
  }
  return lock;
}

std::variant<ExclusiveLock, IoError> ExclusiveLock::TakeFile(const std::string& path) {
  const int descriptor =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (descriptor < 0) return IoError::FromErrno(errno);
  struct stat status {};
  std::variant<ExclusiveLock, IoError> lock = IoError{EINVAL, "not a regular file"};
  if (::fstat(descriptor, &status) != 0) {
    lock = IoError::FromErrno(errno);
  } else if (S_ISREG(status.st_mode)) {
    lock = Take(descriptor);
    if (const auto* error = std::get_if<IoError>(&lock); error && HeldByAnotherProgram(*error))
      lock = IoError{EWOULDBLOCK, "in use by another program"};
  }
  ::close(descriptor);
  return lock;
}

ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

ExclusiveLock& ExclusiveLock::operator=(ExclusiveLock&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

ExclusiveLock::~ExclusiveLock() {
  Release();
}

void ExclusiveLock::Release() {
  if (descriptor_ < 0) return;
  // Unlocked explicitly: the file's own descriptor may still be open.
  ::flock(descriptor_, LOCK_UN);
  ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace morvik
