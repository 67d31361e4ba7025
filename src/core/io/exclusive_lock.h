// An exclusive advisory lock on an open file (flock), so that two programs on one program folder
// never write the same file: the second finds the lock held and is told so, without waiting. The
// lock belongs to the file, not to its name, and holds until the lock ends, even when the file's
// own descriptor is closed first. Every open of the file that takes it is refused while another
// holds it, also in the same process.
#pragma once

#include <cerrno>
#include <string>
#include <variant>

#include "io/io_error.h"

namespace morvik {

class ExclusiveLock {
 public:
  // Locks the file open as descriptor. Refused with EWOULDBLOCK while another open of the file
  // holds the lock; another error when the file system cannot lock.
  static std::variant<ExclusiveLock, IoError> Take(int descriptor);
  // Locks a file of its own that stands for a folder's files (a file that is replaced by rename
  // cannot carry the lock itself): made when missing, only a regular file (a symbolic link is
  // refused). Held by another program, the error is "in use by another program" (EWOULDBLOCK).
  static std::variant<ExclusiveLock, IoError> TakeFile(const std::string& path);

  ExclusiveLock(ExclusiveLock&& other) noexcept;
  ExclusiveLock& operator=(ExclusiveLock&& other) noexcept;
  ~ExclusiveLock();

 private:
  explicit ExclusiveLock(int descriptor) : descriptor_(descriptor) {}
  void Release();

  int descriptor_ = -1;  // a duplicate of the file's descriptor, holding the lock
};

// The lock is held by another open of the file: another program, or another part of this one.
inline bool HeldByAnotherProgram(const IoError& error) {
  return error.number == EWOULDBLOCK;
}

}  // namespace morvik
