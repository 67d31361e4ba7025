#include "io/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace morvik {

std::optional<IoError> ReadAll(int descriptor, std::uint8_t* into, std::size_t length,
                               std::int64_t offset) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(descriptor, into + done, length - done,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return IoError::FromErrno(errno);
    if (got == 0) return IoError{EIO, "the queue ends before its record"};
    done += static_cast<std::size_t>(got);
  }
  return std::nullopt;
}

std::optional<IoError> WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return IoError::FromErrno(errno);
    written += static_cast<std::size_t>(count);
  }
  return std::nullopt;
}

std::optional<IoError> SyncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return IoError::FromErrno(errno);
  const bool synced = ::fsync(descriptor) == 0;
  const int error = errno;
  ::close(descriptor);
  if (!synced) return IoError::FromErrno(error);
  return std::nullopt;
}

int OpenJournalFile(const std::string& path, int extraFlags, std::optional<IoError>& error) {
  const int descriptor = ::open(
      path.c_str(),
      O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags,
      0644);
  if (descriptor < 0) {
    error = IoError::FromErrno(errno);
    return -1;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    error = IoError::FromErrno(errno);
  } else if (!S_ISREG(status.st_mode)) {
    error = IoError{EINVAL, "not a regular file"};
  }
  if (error) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

std::span<const std::uint8_t> FileWindow::At(std::int64_t offset, std::size_t wanted) {
  wanted = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(wanted), fileSize_ - offset));
  if (offset < start_ ||
      offset + static_cast<std::int64_t>(wanted) > start_ + static_cast<std::int64_t>(length_)) {
    const auto length = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()), fileSize_ - offset));
    if (auto failed = ReadAll(descriptor_, buffer_.data(), length, offset)) {
      error = std::move(failed);
      return {};
    }
    start_ = offset;
    length_ = length;
  }
  return std::span(buffer_).subspan(static_cast<std::size_t>(offset - start_), wanted);
}

}  // namespace morvik
