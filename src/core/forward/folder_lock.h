// The exclusive hold of one program on a folder's files: an flock(2) on a lock file, taken without
// waiting. The system lets it go when the program ends in any way, a kill included, so a crash
// never leaves the folder locked.
#pragma once

#include <cerrno>
#include <string>
#include <variant>

#include "io/io_error.h"

namespace morvik {

class FolderLock {
 public:
  // Creates the lock file when missing (only a regular file; a symbolic link is refused) and takes
  // the lock; held by another program (or by another lock of this one), the error is
  // HeldByAnotherProgram.
  static std::variant<FolderLock, IoError> Take(const std::string& path);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  ~FolderLock();

 private:
  explicit FolderLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

inline bool HeldByAnotherProgram(const IoError& error) {
  return error.number == EWOULDBLOCK;
}

}  // namespace morvik
