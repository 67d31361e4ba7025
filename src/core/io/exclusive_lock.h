// An exclusive advisory lock on an open file (flock), so that two programs on one program folder
// never write the same file: the second finds the lock held and is told so, without waiting. The
// lock belongs to the file, not to its name, and holds until the lock ends, even when the file's
// own descriptor is closed first. Every open of the file that takes it is refused while another
// holds it, also in the same process.
#pragma once

#include <variant>

#include "io/io_error.h"

namespace morvik {

class ExclusiveLock {
 public:
  // Locks the file open as descriptor. Refused with EWOULDBLOCK while another open of the file
  // holds the lock; another error when the file system cannot lock.
  static std::variant<ExclusiveLock, IoError> Take(int descriptor);

  ExclusiveLock(ExclusiveLock&& other) noexcept;
  ExclusiveLock& operator=(ExclusiveLock&& other) noexcept;
  ~ExclusiveLock();

 private:
  explicit ExclusiveLock(int descriptor) : descriptor_(descriptor) {}
  void Release();

  int descriptor_ = -1;  // a duplicate of the file's descriptor, holding the lock
};

}  // namespace morvik
