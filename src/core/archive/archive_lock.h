// The writer's lock of an archive: an exclusive lock (flock) on a file beside it, held while the
// program keeps the archive open for writing. A second program on the same folder does not get
// it and reads the archive only. The lock ends with the process, however it ends.
#pragma once

#include <string>
#include <variant>

#include "io/io_error.h"

namespace morvik {

class ArchiveLock {
 public:
  enum class Refusal { kHeldByAnother };

  // The lock on path (made when missing; a symbolic link in its place is refused).
  static std::variant<ArchiveLock, Refusal, IoError> Take(const std::string& path);

  ArchiveLock(ArchiveLock&& other) noexcept;
  ArchiveLock& operator=(ArchiveLock&& other) noexcept;
  ArchiveLock(const ArchiveLock&) = delete;
  ArchiveLock& operator=(const ArchiveLock&) = delete;
  ~ArchiveLock();

 private:
  explicit ArchiveLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

}  // namespace morvik
