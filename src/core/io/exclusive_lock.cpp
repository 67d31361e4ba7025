#include "io/exclusive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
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
