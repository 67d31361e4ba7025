#include "io/output_file.h"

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

// Where a chain of symlinks ends; the path itself when it is no symlink. The end need not exist.
std::variant<fs::path, IoError> EndOfLinks(fs::path path) {
  for (int followed = 0;; ++followed) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::symlink) return path;
    if (followed == kMostLinksFollowed) return IoError::FromErrno(ELOOP);
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) return IoError::FromErrno(ec.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
}

}  // namespace

OutputFile::OutputFile(std::string targetPath, ExistingTarget existing)
    : targetPath_(std::move(targetPath)), existing_(existing) {}

OutputFile::~OutputFile() {
  Discard();
}

std::optional<IoError> OutputFile::OpenFollowed() {
  std::error_code ec;
  // Links followed by the system, as its open follows them: /dev/stdout leads to a pipe too.
  const fs::file_type type = fs::status(targetPath_, ec).type();
  // A name that cannot be looked at (type none) is left to the links or the temporary file to
  // report.
  if (type == fs::file_type::regular || type == fs::file_type::not_found ||
      type == fs::file_type::none) {
    auto end = EndOfLinks(targetPath_);
    if (const IoError* error = std::get_if<IoError>(&end)) return *error;
    targetPath_ = std::get<fs::path>(end).string();
    return std::nullopt;
  }
  direct_ = true;
  errno = 0;
  file_ = std::fopen(targetPath_.c_str(), "wb");
  if (file_ == nullptr) return IoError::FromErrno(errno);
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
