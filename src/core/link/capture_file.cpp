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

// The longest write of one frame: its timestamp frame and a frame of the whole frame buffer, every
// byte escaped, each between two FENDs. A torn tail is never longer.
constexpr std::size_t kLongestWrite =
    2 + 2 * (1 + TimestampText::kCapacity) + 2 + 2 * static_cast<std::size_t>(kFrameBufferSize);
// How much of each end of a file opening looks at: the first frame, the torn tail and the frame
// before it fit, so that a file of any size is judged at once.
constexpr std::size_t kLookBytes = 4096;
static_assert(kLongestWrite + 2 <= kLookBytes);
// Numbered names tried after the day's own: _2 to _100.
constexpr int kLastNumber = 100;

CaptureRefusal Refused(CaptureRefusal::Kind kind) {
  return {kind, {}};
}

CaptureRefusal CannotWrite(int number) {
  return {CaptureRefusal::Kind::kCannotWrite, IoError::FromErrno(number)};
}

std::optional<IoError> ReadAt(int descriptor, off_t at, std::span<std::uint8_t> into) {
  std::size_t got = 0;
  while (got < into.size()) {
    const ssize_t count =
        ::pread(descriptor, into.data() + got, into.size() - got, at + static_cast<off_t>(got));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return IoError::FromErrno(count < 0 ? errno : EIO);
    got += static_cast<std::size_t>(count);
  }
  return std::nullopt;
}

enum class FirstFrame { kWhole, kTorn, kOther };

// How the file begins: a whole timestamp frame as this program writes it (FEND, command 9, a time
// of at most TimestampText::kCapacity characters, FEND), the start of one that the end of the
// file cut (wholeFile: head is the whole file), or something else. Files of earlier versions may
// begin with more than one FEND.
FirstFrame FirstFrameOf(std::span<const std::uint8_t> head, bool wholeFile) {
  const FirstFrame cut =
      wholeFile && head.size() <= kLongestWrite ? FirstFrame::kTorn : FirstFrame::kOther;
  std::size_t at = 0;
  while (at < head.size() && head[at] == kFend) ++at;
  if (at == 0) return FirstFrame::kOther;
  if (at == head.size()) return cut;
  if (head[at] != kTimestampCommand) return FirstFrame::kOther;
  std::size_t characters = 0;
  bool escaped = false;
  for (++at; at < head.size(); ++at) {
    const std::uint8_t byte = head[at];
    if (byte == kFend) return escaped ? FirstFrame::kOther : FirstFrame::kWhole;
    if (escaped) {
      if (byte != kTfend && byte != kTfesc) return FirstFrame::kOther;
      escaped = false;
    } else if (byte == kFesc) {
      escaped = true;
      continue;
    }
    if (++characters > TimestampText::kCapacity) return FirstFrame::kOther;
  }
  return cut;
}

// Where the last whole frame ends (after its FEND) in a file that ends with tail, the last bytes
// of a file of size bytes; none when what follows it cannot be the start of a write of this
// program: a write begins with a FEND and is never longer than kLongestWrite.
std::optional<off_t> WholeFramesEnd(std::span<const std::uint8_t> tail, off_t size) {
  const off_t tailStart = size - static_cast<off_t>(tail.size());
  for (std::size_t at = tail.size(); at-- > 1;) {
    // A FEND after a byte of a frame ends a frame; one after a FEND opens the next.
    if (tail[at] != kFend || tail[at - 1] == kFend) continue;
    const off_t end = tailStart + static_cast<off_t>(at) + 1;
    if (static_cast<std::size_t>(size - end) > kLongestWrite) return std::nullopt;
    if (end < size && tail[at + 1] != kFend) return std::nullopt;
    return end;
  }
  return std::nullopt;
}

// How much of the file to keep: all of a capture but a torn tail; none when it is no capture.
std::variant<off_t, CaptureRefusal> CaptureLength(int descriptor, off_t size) {
  if (size == 0) return off_t{0};
  std::array<std::uint8_t, kLookBytes> block{};
  const std::size_t look = std::min(kLookBytes, static_cast<std::size_t>(size));
  const std::span<std::uint8_t> bytes(block.data(), look);
  if (auto error = ReadAt(descriptor, 0, bytes))
    return CaptureRefusal{CaptureRefusal::Kind::kCannotWrite, *error};
  const bool wholeFile = look == static_cast<std::size_t>(size);
  switch (FirstFrameOf(bytes, wholeFile)) {
    case FirstFrame::kOther:
      return Refused(CaptureRefusal::Kind::kNotACapture);
    case FirstFrame::kTorn:
      return off_t{0};
    case FirstFrame::kWhole:
      break;
  }
  if (!wholeFile) {
    if (auto error = ReadAt(descriptor, size - static_cast<off_t>(look), bytes))
      return CaptureRefusal{CaptureRefusal::Kind::kCannotWrite, *error};
  }
  const auto end = WholeFramesEnd(bytes, size);
  if (!end) return Refused(CaptureRefusal::Kind::kNotACapture);
  return *end;
}

std::string NumberedName(const std::string& path, int number) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  const std::size_t stem =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
  return path.substr(0, stem) + "_" + std::to_string(number) + path.substr(stem);
}

}  // namespace

std::string CaptureFileName(std::int64_t utcSeconds) {
  return "captures/" + std::string(UtcTimeText(utcSeconds).View().substr(0, 10)) + ".kss";
}

std::string RefusalText(const std::string& path, const CaptureRefusal& refusal) {
  switch (refusal.kind) {
    case CaptureRefusal::Kind::kNotACapture:
      return path + " is not a capture file";
    case CaptureRefusal::Kind::kSymbolicLink:
      return path + " is a symbolic link";
    case CaptureRefusal::Kind::kFolder:
      return path + " is a folder";
    case CaptureRefusal::Kind::kNotARegularFile:
      return path + " is not a regular file";
    case CaptureRefusal::Kind::kWrittenElsewhere:
      return path + " is written by another program";
    case CaptureRefusal::Kind::kCannotWrite:
      break;
  }
  return CannotWriteText(path, refusal.error.description);
}

std::variant<CaptureFile, CaptureRefusal> CaptureFile::Open(const std::string& path) {
  std::error_code ignored;  // a folder that cannot be made shows as the file's error below
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  struct stat status {};
  // Only a regular file is opened: a FIFO or a device at the name is never touched.
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISLNK(status.st_mode)) return Refused(CaptureRefusal::Kind::kSymbolicLink);
    if (S_ISDIR(status.st_mode)) return Refused(CaptureRefusal::Kind::kFolder);
    if (!S_ISREG(status.st_mode)) return Refused(CaptureRefusal::Kind::kNotARegularFile);
  } else if (errno != ENOENT) {
    return CannotWrite(errno);
  }
  const int descriptor =
      ::open(path.c_str(),
             O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    if (errno == ELOOP) return Refused(CaptureRefusal::Kind::kSymbolicLink);
    if (errno == EISDIR) return Refused(CaptureRefusal::Kind::kFolder);
    return CannotWrite(errno);
  }
  CaptureFile file(descriptor, path);
  if (::fstat(descriptor, &status) != 0) return CannotWrite(errno);
  if (!S_ISREG(status.st_mode)) return Refused(CaptureRefusal::Kind::kNotARegularFile);
  file.device_ = status.st_dev;
  file.inode_ = status.st_ino;

  auto lock = ExclusiveLock::Take(descriptor);
  if (auto* taken = std::get_if<ExclusiveLock>(&lock)) {
    file.lock_ = std::move(*taken);
  } else if (std::get<IoError>(lock).number == EWOULDBLOCK) {
    return CaptureRefusal{CaptureRefusal::Kind::kWrittenElsewhere, std::get<IoError>(lock)};
  }  // else a file system that cannot lock: the file is written all the same

  // Looked at only under the lock: a program holding it may be writing.
  if (::fstat(descriptor, &status) != 0) return CannotWrite(errno);
  const auto length = CaptureLength(descriptor, status.st_size);
  if (const auto* refusal = std::get_if<CaptureRefusal>(&length)) return *refusal;
  file.size_ = std::get<off_t>(length);
  if (file.size_ < status.st_size && ::ftruncate(descriptor, file.size_) != 0)
    return CannotWrite(errno);
  return file;
}

CaptureFile::CaptureFile(CaptureFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_),
      lock_(std::move(other.lock_)),
      size_(other.size_),
      torn_(other.torn_),
      bytes_(std::move(other.bytes_)) {}

CaptureFile& CaptureFile::operator=(CaptureFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    device_ = other.device_;
    inode_ = other.inode_;
    lock_ = std::move(other.lock_);
    size_ = other.size_;
    torn_ = other.torn_;
    bytes_ = std::move(other.bytes_);
  }
  return *this;
}

CaptureFile::~CaptureFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<IoError> CaptureFile::Append(const TimestampText& time,
                                           std::span<const std::uint8_t> frame) {
  // What a failed write left is cut first; while it cannot be, nothing is written after it.
  if (torn_) {
    if (::ftruncate(descriptor_, size_) != 0) return IoError::FromErrno(errno);
    torn_ = false;
  }
  bytes_.clear();
  AppendKissFrame(TimestampFrame(time).Bytes(), bytes_);
  AppendKissFrame(frame, bytes_);
  std::size_t written = 0;
  std::optional<IoError> error;
  while (written < bytes_.size()) {
    const ssize_t count = ::write(descriptor_, bytes_.data() + written, bytes_.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      error = IoError::FromErrno(count < 0 ? errno : EIO);
      break;
    }
    written += static_cast<std::size_t>(count);
  }
  // A frame that may not be on the disk is taken back, so that it is not kept by chance.
  if (!error && ::fdatasync(descriptor_) != 0) error = IoError::FromErrno(errno);
  if (error) {
    torn_ = ::ftruncate(descriptor_, size_) != 0;
    return error;
  }
  size_ += static_cast<off_t>(written);
  return std::nullopt;
}

bool CaptureFile::StillAtItsPath() const {
  struct stat status {};
  return ::lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ &&
         status.st_ino == inode_;
}

DaysCapture OpenDaysCapture(const std::string& dayPath) {
  DaysCapture days;
  for (int number = 1; number <= kLastNumber; ++number) {
    days.path = number == 1 ? dayPath : NumberedName(dayPath, number);
    auto opened = CaptureFile::Open(days.path);
    if (auto* file = std::get_if<CaptureFile>(&opened)) {
      days.file = std::move(*file);
      days.refused.reset();
      return days;
    }
    days.refused = std::get<CaptureRefusal>(opened);
    using Kind = CaptureRefusal::Kind;
    // A name that the system or another program refuses is not passed over: the next could only
    // split the day.
    if (days.refused->kind == Kind::kWrittenElsewhere || days.refused->kind == Kind::kCannotWrite)
      break;
    if (number == 1) days.passedOver = days.refused;
  }
  return days;
}

}  // namespace morvik
