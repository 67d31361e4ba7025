#include "io/record_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "io/journal_file.h"

namespace morvik {

namespace {

constexpr std::size_t kCompactionFlushBytes = 1 << 20;

}  // namespace

std::variant<RecordJournal, IoError> RecordJournal::Open(const std::string& folder,
                                                         const std::string& path) {
  ::unlink((path + ".new").c_str());
  std::optional<IoError> error;
  const int descriptor = OpenJournalFile(path, 0, error);
  if (descriptor < 0) return std::move(*error);
  RecordJournal journal(folder, path, descriptor, 0);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return IoError::FromErrno(errno);
  journal.size_ = status.st_size;
  if (auto failed = SyncFolder(folder)) return std::move(*failed);
  return journal;
}

RecordJournal::RecordJournal(std::string folder, std::string path, int descriptor,
                             std::int64_t size)
    : folder_(std::move(folder)), path_(std::move(path)), descriptor_(descriptor), size_(size) {}

RecordJournal::RecordJournal(RecordJournal&& other) noexcept
    : folder_(std::move(other.folder_)),
      path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      size_(other.size_) {}

RecordJournal& RecordJournal::operator=(RecordJournal&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    folder_ = std::move(other.folder_);
    path_ = std::move(other.path_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    size_ = other.size_;
  }
  return *this;
}

RecordJournal::~RecordJournal() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<IoError> RecordJournal::Scan(const RecordFraming& framing, const RecordAt& apply,
                                           ScanFound& found) {
  FileWindow window(descriptor_, size_);
  std::int64_t offset = 0;
  std::int64_t validEnd = 0;
  while (offset < size_) {
    const std::span<const std::uint8_t> at = window.At(offset, kFramedRecordMost);
    if (window.error) return window.error;
    if (const std::optional<FramedRecord> record = FramedRecordIn(at, framing)) {
      if (!apply(*record, offset)) found.damagedBytes += static_cast<std::int64_t>(record->size);
      if (offset > validEnd) found.damagedBytes += offset - validEnd;
      offset += static_cast<std::int64_t>(record->size);
      validEnd = offset;
      continue;
    }
    const void* mark =
        at.size() > 1 ? std::memchr(at.data() + 1, framing.mark[0], at.size() - 1) : nullptr;
    offset += mark != nullptr ? static_cast<const std::uint8_t*>(mark) - at.data()
                              : static_cast<std::int64_t>(at.size());
  }
  found.tornTailBytes = size_ - validEnd;
  if (found.tornTailBytes > 0) {
    if (::ftruncate(descriptor_, static_cast<off_t>(validEnd)) != 0)
      return IoError::FromErrno(errno);
    size_ = validEnd;
  }
  return std::nullopt;
}

std::optional<IoError> RecordJournal::Append(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  if (auto error = WriteAll(descriptor_, bytes)) {
    // No torn record stays between the records before and after.
    if (::ftruncate(descriptor_, static_cast<off_t>(size_)) != 0) {
      struct stat status {};
      if (::fstat(descriptor_, &status) == 0) size_ = status.st_size;
    }
    return error;
  }
  size_ += static_cast<std::int64_t>(bytes.size());
  return std::nullopt;
}

std::optional<IoError> RecordJournal::AppendDurably(std::span<const std::uint8_t> bytes) {
  const std::int64_t before = size_;
  if (auto error = Append(bytes)) return error;
  if (::fdatasync(descriptor_) != 0) {
    const IoError error = IoError::FromErrno(errno);
    if (::ftruncate(descriptor_, static_cast<off_t>(before)) == 0) size_ = before;
    return error;
  }
  return std::nullopt;
}

std::optional<IoError> RecordJournal::Empty() {
  if (size_ == 0) return std::nullopt;
  if (::ftruncate(descriptor_, 0) != 0) return IoError::FromErrno(errno);
  size_ = 0;
  return std::nullopt;
}

RecordJournal::Compaction::Compaction(RecordJournal& journal) : journal_(journal) {
  descriptor_ = OpenJournalFile(journal_.CompactionPath(), O_TRUNC, openError_);
}

RecordJournal::Compaction::~Compaction() {
  Abandon();
}

void RecordJournal::Compaction::Abandon() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);
  descriptor_ = -1;
  ::unlink(journal_.CompactionPath().c_str());
}

std::optional<IoError> RecordJournal::Compaction::Add(std::span<const std::uint8_t> bytes) {
  if (descriptor_ < 0) return openError_.value_or(IoError{EBADF, "the compaction was abandoned"});
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (buffer_.size() < kCompactionFlushBytes) return std::nullopt;
  if (auto failed = WriteAll(descriptor_, buffer_)) {
    Abandon();
    return failed;
  }
  written_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
  return std::nullopt;
}

std::optional<IoError> RecordJournal::Compaction::Commit() {
  if (descriptor_ < 0) return openError_.value_or(IoError{EBADF, "the compaction was abandoned"});
  std::optional<IoError> failed = WriteAll(descriptor_, buffer_);
  if (!failed && ::fdatasync(descriptor_) != 0) failed = IoError::FromErrno(errno);
  if (!failed && std::rename(journal_.CompactionPath().c_str(), journal_.path_.c_str()) != 0)
    failed = IoError::FromErrno(errno);
  if (failed) {
    Abandon();
    return failed;
  }
  ::close(journal_.descriptor_);
  journal_.descriptor_ = std::exchange(descriptor_, -1);
  journal_.size_ = written_ + static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
  return SyncFolder(journal_.folder_);
}

}  // namespace morvik
