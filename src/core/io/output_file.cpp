#include "io/output_file.h"

#include <filesystem>
#include <random>

namespace morvik {

namespace {

std::string TemporaryName(const std::string& target, unsigned salt) {
  return target + ".~part" + std::to_string(salt);
}

}  // namespace

OutputFile::OutputFile(std::string targetPath) : targetPath_(std::move(targetPath)) {}

OutputFile::~OutputFile() {
  Discard();
}

std::optional<IoError> OutputFile::Open() {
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
  std::error_code ec;
  if (firstErrno_ == 0 && extendTo_ > written_) {
    std::filesystem::resize_file(temporaryPath_, extendTo_, ec);
    if (ec) firstErrno_ = ec.value();
  }
  if (firstErrno_ != 0) {
    Discard();
    return IoError::FromErrno(firstErrno_);
  }
  if (!replace) {
    // A hard link is created only where no file of that name exists: no race with another writer.
    std::filesystem::create_hard_link(temporaryPath_, targetPath_, ec);
    if (!ec) {
      Discard();
      return std::nullopt;
    }
    std::error_code statusError;
    if (ec == std::errc::file_exists ||
        std::filesystem::symlink_status(targetPath_, statusError).type() !=
            std::filesystem::file_type::not_found) {
      Discard();
      return IoError::FromErrno(EEXIST);
    }
    ec.clear();  // a file system without hard links: the name was free a moment ago
  }
  std::filesystem::rename(temporaryPath_, targetPath_, ec);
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
    std::filesystem::remove(temporaryPath_, ignored);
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
