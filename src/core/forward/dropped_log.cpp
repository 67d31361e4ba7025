#include "forward/dropped_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "io/journal_file.h"
#include "text/hex_text.h"

namespace morvik {

namespace {

int OpenForAppending(const std::string& path, std::int64_t& size, std::optional<IoError>& error) {
  const int descriptor = OpenJournalFile(path, 0, error);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    error = IoError::FromErrno(errno);
    ::close(descriptor);
    return -1;
  }
  size = status.st_size;
  return descriptor;
}

void AppendClean(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
}

}  // namespace

std::variant<DroppedLog, IoError> DroppedLog::Open(const std::string& path, std::string oldPath,
                                                   std::int64_t most) {
  std::int64_t size = 0;
  std::optional<IoError> error;
  const int descriptor = OpenForAppending(path, size, error);
  if (descriptor < 0) return std::move(*error);
  return DroppedLog(descriptor, path, std::move(oldPath), most, size);
}

DroppedLog::DroppedLog(int descriptor, std::string path, std::string oldPath, std::int64_t most,
                       std::int64_t size)
    : descriptor_(descriptor),
      path_(std::move(path)),
      oldPath_(std::move(oldPath)),
      most_(most),
      size_(size) {}

DroppedLog::DroppedLog(DroppedLog&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      oldPath_(std::move(other.oldPath_)),
      most_(other.most_),
      size_(other.size_),
      lines_(std::move(other.lines_)),
      error_(std::move(other.error_)) {}

DroppedLog& DroppedLog::operator=(DroppedLog&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    oldPath_ = std::move(other.oldPath_);
    most_ = other.most_;
    size_ = other.size_;
    lines_ = std::move(other.lines_);
    error_ = std::move(other.error_);
  }
  return *this;
}

DroppedLog::~DroppedLog() {
  Write();
  if (descriptor_ >= 0) ::close(descriptor_);
}

void DroppedLog::Add(std::string_view time, std::span<const std::uint8_t> frame,
                     std::string_view reason) {
  std::string line;
  line.reserve(time.size() + 2 * frame.size() + reason.size() + 8);
  AppendClean(line, time);
  line += " | ";
  AppendHexBytes(line, frame);
  line += " | ";
  AppendClean(line, reason);
  line += "\r\n";
  const auto pending = static_cast<std::int64_t>(lines_.size());
  if (size_ + pending > 0 && size_ + pending + static_cast<std::int64_t>(line.size()) > most_) {
    Write();
    Rotate();
  }
  lines_ += line;
}

std::optional<IoError> DroppedLog::Flush() {
  Write();
  return std::exchange(error_, std::nullopt);
}

void DroppedLog::Write() {
  if (lines_.empty()) return;
  if (descriptor_ < 0) {
    lines_.clear();
    return;
  }
  std::size_t written = 0;
  while (written < lines_.size()) {
    const ssize_t count = ::write(descriptor_, lines_.data() + written, lines_.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      if (!error_) error_ = IoError::FromErrno(errno);
      break;
    }
    written += static_cast<std::size_t>(count);
  }
  size_ += static_cast<std::int64_t>(written);
  lines_.clear();
}

void DroppedLog::Rotate() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  const bool renamed = std::rename(path_.c_str(), oldPath_.c_str()) == 0;
  if (!renamed && !error_) error_ = IoError::FromErrno(errno);
  size_ = 0;
  std::optional<IoError> error;
  descriptor_ = OpenForAppending(path_, size_, error);
  if (error && !error_) error_ = std::move(error);
  // Without the old log the bound still holds: the log starts anew in place.
  if (!renamed && descriptor_ >= 0 && ::ftruncate(descriptor_, 0) == 0) size_ = 0;
}

}  // namespace morvik
