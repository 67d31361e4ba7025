#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <variant>

namespace morvik {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

std::string TemporaryName(const std::string& target, unsigned salt) {
  return target + ".~part" + std::to_string(salt);
}

// The system's rule for links in a folder that everyone may write to and only owners delete from
// (/tmp; fs.protected_symlinks): such a link is followed only for its owner or when it is the
// folder owner's, so that nobody can lead another user's write to a file of their choosing.
bool MayFollow(const fs::path& link) {
  struct stat linkInfo {};
  struct stat folderInfo {};
  const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
  if (::lstat(link.c_str(), &linkInfo) != 0 || ::stat(folder.c_str(), &folderInfo) != 0)
    return true;  // the link is read next and says what is wrong
  const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
  return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

// Where a chain of symlinks ends; the path itself when it is no symlink. The end need not exist.
std::variant<fs::path, IoError> EndOfLinks(fs::path path) {
  for (int followed = 0;; ++followed) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::symlink) return path;
    if (followed == kMostLinksFollowed) return IoError::FromErrno(ELOOP);
    if (!MayFollow(path)) return IoError::FromErrno(EACCES);
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) return IoError::FromErrno(ec.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
}

// Why a name the user gave cannot be written for what it holds; none for a regular file, a
// character device or a FIFO.
std::optional<IoError> RefusalOf(mode_t mode) {
  if (S_ISDIR(mode)) return IoError{EISDIR, "it is a folder"};
  if (S_ISSOCK(mode)) return IoError{ENXIO, "it is a socket"};
  // Written directly, a disk or a partition would lose what it holds.
  if (S_ISBLK(mode)) return IoError{EPERM, "it is a block device"};
  return std::nullopt;
}

}  // namespace

OutputFile::OutputFile(std::string targetPath, ExistingTarget existing)
    : targetPath_(std::move(targetPath)), existing_(existing) {}

OutputFile::~OutputFile() {
  Discard();
}

std::optional<IoError> OutputFile::OpenFollowed() {
  // Links followed by the system, as its open follows them: /dev/stdout leads to a pipe too.
  struct stat named {};
  if (::stat(targetPath_.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    if (auto refused = RefusalOf(named.st_mode)) return refused;
    return OpenDirectly(S_ISFIFO(named.st_mode));
  }
  // A regular file or none; a name that cannot be looked at is left to the links or the
  // temporary file to report.
  auto end = EndOfLinks(targetPath_);
  if (const IoError* error = std::get_if<IoError>(&end)) return *error;
  targetPath_ = std::get<fs::path>(end).string();
  return std::nullopt;
}

std::optional<IoError> OutputFile::OpenDirectly(bool fifo) {
  // Without a wait: a FIFO that no program reads fails at once (ENXIO), and a serial line does
  // not wait for its carrier.
  errno = 0;
  const int fd = ::open(targetPath_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (fifo && errno == ENXIO) return IoError{ENXIO, "no program reads it"};
    return IoError::FromErrno(errno);
  }
  // The name may have changed since it was looked at: only what was opened counts.
  struct stat opened {};
  std::optional<IoError> error;
  if (::fstat(fd, &opened) != 0) {
    error = IoError::FromErrno(errno);
  } else if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)) {
    error = RefusalOf(opened.st_mode).value_or(IoError::FromErrno(EAGAIN));
  } else {
    // The bytes themselves are written as to any file: a slow reader is waited for.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      error = IoError::FromErrno(errno);
    } else {
      file_ = ::fdopen(fd, "wb");
      if (file_ == nullptr) error = IoError::FromErrno(errno);
    }
  }
  if (error) {
    ::close(fd);
    return error;
  }
  direct_ = true;
  return std::nullopt;
}

std::optional<IoError> OutputFile::Open() {
  if (existing_ == ExistingTarget::kFollowed) {
    if (auto error = OpenFollowed()) return error;
    if (direct_) return std::nullopt;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporaryPath_ = TemporaryName(targetPath_, random());
    errno = 0;
    file_ = std::fopen(temporaryPath_.c_str(), "wbx");  // never reuses an existing file
    if (file_ != nullptr) return std::nullopt;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  temporaryPath_.clear();
  return IoError::FromErrno(error);
}

void OutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr || firstErrno_ != 0 || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    firstErrno_ = errno != 0 ? errno : EIO;
  }
  written_ += bytes.size();
}

void OutputFile::ExtendWithZerosTo(std::uintmax_t size) {
  extendTo_ = size;
}

std::optional<IoError> OutputFile::Commit(bool replace) {
  if (file_ == nullptr) return IoError::FromErrno(EBADF);
  if (direct_) {
    // A device or a FIFO keeps no hole: the zeros are written.
    static constexpr char kZeros[64 * 1024] = {};
    while (firstErrno_ == 0 && written_ < extendTo_) {
      Write({kZeros, static_cast<std::size_t>(
                         std::min<std::uintmax_t>(sizeof kZeros, extendTo_ - written_))});
    }
  }
  errno = 0;
  if (std::fflush(file_) != 0 && firstErrno_ == 0) firstErrno_ = errno;
  errno = 0;
  if (std::fclose(file_) != 0 && firstErrno_ == 0) firstErrno_ = errno != 0 ? errno : EIO;
  file_ = nullptr;
  if (direct_) {
    if (firstErrno_ != 0) return IoError::FromErrno(firstErrno_);
    return std::nullopt;
  }
  std::error_code ec;
  if (firstErrno_ == 0 && extendTo_ > written_) {
    fs::resize_file(temporaryPath_, extendTo_, ec);
    if (ec) firstErrno_ = ec.value();
  }
  if (firstErrno_ != 0) {
    Discard();
    return IoError::FromErrno(firstErrno_);
  }
  if (!replace) {
    // A hard link is created only where no file of that name exists: no race with another writer.
    fs::create_hard_link(temporaryPath_, targetPath_, ec);
    if (!ec) {
      Discard();
      return std::nullopt;
    }
    std::error_code statusError;
    if (ec == std::errc::file_exists ||
        fs::symlink_status(targetPath_, statusError).type() != fs::file_type::not_found) {
      Discard();
      return IoError::FromErrno(EEXIST);
    }
    ec.clear();  // a file system without hard links: the name was free a moment ago
  }
  fs::rename(temporaryPath_, targetPath_, ec);
  if (ec) {
    Discard();
    return IoError::FromErrno(ec.value());
  }
  temporaryPath_.clear();
  return std::nullopt;
}

void OutputFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaryPath_.empty()) {
    std::error_code ignored;
    fs::remove(temporaryPath_, ignored);
    temporaryPath_.clear();
  }
}

std::optional<IoError> WriteWholeFile(const std::string& path, std::string_view content) {
  OutputFile file(path);
  if (auto error = file.Open()) return error;
  file.Write(content);
  return file.Commit();
}

}  // namespace morvik
