/*
 * Keeps received frames in a file that is only appended to, each after a frame with its time.
 * Opening first cuts off a frame left half-written at the end, then notes the size; appending
 * writes both frames from one buffer and goes back to the noted size when a write fails. The
 * object owns the descriptor and closes it.
 */
#include "link/capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <utility>

#include "decoding/timestamp_frame.h"
#include "input/kiss_framer.h"

namespace morvik {

namespace {

constexpr std::size_t kTailBlock = 1 << 16;

// Cuts the file after its last FEND when it does not end with one.
std::optional<IoError> CutTornTail(int descriptor, off_t size) {
  // Searched backward a block at a time: 100,000 bytes are read as 34,464 to 100,000, then 0 to
  // 34,464.
  std::array<std::uint8_t, kTailBlock> block{};
  off_t end = size;
  bool last = true;
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(kTailBlock) ? end - kTailBlock : 0;
    const auto length = static_cast<std::size_t>(end - start);
    const ssize_t got = ::pread(descriptor, block.data(), length, start);
    if (got != static_cast<ssize_t>(length)) return IoError::FromErrno(got < 0 ? errno : EIO);
    for (std::size_t i = length; i-- > 0;) {
      if (block[i] != kFend) {
        last = false;
        continue;
      }
      if (last) return std::nullopt;  // the file ends with a whole frame
      // The FEND itself stays: in a file of 10 bytes with its last FEND at index 6, 7 bytes are
      // left.
      if (::ftruncate(descriptor, start + static_cast<off_t>(i) + 1) != 0)
        return IoError::FromErrno(errno);
      return std::nullopt;
    }
    end = start;
  }
  // No FEND anywhere, so nothing in the file is a frame.
  if (::ftruncate(descriptor, 0) != 0) return IoError::FromErrno(errno);
  return std::nullopt;
}

}  // namespace

std::string CaptureFileName(std::int64_t utcSeconds) {
  return "captures/" + std::string(UtcTimeText(utcSeconds).View().substr(0, 10)) + ".kss";
}

std::variant<CaptureFile, IoError> CaptureFile::Open(const std::string& path) {
  std::error_code ignored;  // a folder that cannot be made shows as the file's error below
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // With O_APPEND each write lands at the current end, also after the file was cut. O_NOFOLLOW
  // refuses a symbolic link as the last part of the path.
  const int descriptor =
      ::open(path.c_str(),
             O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (descriptor < 0) return IoError::FromErrno(errno);
  // Takes the descriptor before the checks, so that each early return below closes it.
  CaptureFile file(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return IoError::FromErrno(errno);
  if (!S_ISREG(status.st_mode)) return IoError{EINVAL, "not a regular file"};
  if (auto error = CutTornTail(descriptor, status.st_size)) return std::move(*error);
  // Asked again because the cut may have shortened the file.
  if (::fstat(descriptor, &status) != 0) return IoError::FromErrno(errno);
  file.size_ = status.st_size;
  return file;
}

// The source is left with -1, which its destructor does not close.
CaptureFile::CaptureFile(CaptureFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      size_(other.size_),
      bytes_(std::move(other.bytes_)) {}

CaptureFile& CaptureFile::operator=(CaptureFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    size_ = other.size_;
    bytes_ = std::move(other.bytes_);
  }
  return *this;
}

CaptureFile::~CaptureFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<IoError> CaptureFile::Append(const TimestampText& time,
                                           std::span<const std::uint8_t> frame) {
  bytes_.clear();
  AppendKissFrame(TimestampFrame(time).Bytes(), bytes_);
  AppendKissFrame(frame, bytes_);
  std::size_t written = 0;
  while (written < bytes_.size()) {
    const ssize_t count = ::write(descriptor_, bytes_.data() + written, bytes_.size() - written);
    if (count < 0) {
      // A signal came before any byte was written; the same write is tried again.
      if (errno == EINTR) continue;
      // Taken before the cut, which can change errno.
      const IoError error = IoError::FromErrno(errno);
      // No torn frame stays between the frames written before and after.
      if (written > 0 && ::ftruncate(descriptor_, size_) != 0) size_ += written;
      return error;
    }
    written += static_cast<std::size_t>(count);
  }
  // Counted before the sync, as the bytes are in the file even when syncing fails.
  size_ += static_cast<off_t>(written);
  if (::fdatasync(descriptor_) != 0) return IoError::FromErrno(errno);
  return std::nullopt;
}

}  // namespace morvik
