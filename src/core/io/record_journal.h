// An append-only journal of framed records (io/framed_record.h) on disk, as the queues of the
// senders keep what they have not yet sent: opened with what a crash left behind (a torn tail
// cut, a compaction cut short removed), appended to so that no torn record stays between whole
// ones, and compacted into a new file that replaces it whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "io/framed_record.h"
#include "io/io_error.h"

namespace morvik {

class RecordJournal {
 public:
  // Opens path in folder for reading and appending, made when missing, a regular file only; the
  // file of a compaction a crash cut short is removed (the journal itself is whole), and the
  // journal's name is on the disk before anything in it counts as kept.
  static std::variant<RecordJournal, IoError> Open(const std::string& folder,
                                                   const std::string& path);

  RecordJournal(RecordJournal&& other) noexcept;
  RecordJournal& operator=(RecordJournal&& other) noexcept;
  RecordJournal(const RecordJournal&) = delete;
  RecordJournal& operator=(const RecordJournal&) = delete;
  ~RecordJournal();

  int Descriptor() const { return descriptor_; }
  std::int64_t Size() const { return size_; }

  struct ScanFound {
    std::int64_t damagedBytes = 0;   // between whole records, or records that make no sense
    std::int64_t tornTailBytes = 0;  // after the last whole record; cut
  };
  using RecordAt = std::function<bool(const FramedRecord& record, std::int64_t offset)>;
  // Every whole record front to back to apply, with its offset; apply returns false for a record
  // whose content makes no sense, which is skipped whole. Past damage the scan looks for the next
  // mark. A torn tail is cut off the file.
  std::optional<IoError> Scan(const RecordFraming& framing, const RecordAt& apply,
                              ScanFound& found);

  // Appends bytes; when that fails, the file is cut back to where it ended before.
  std::optional<IoError> Append(std::span<const std::uint8_t> bytes);
  // Appends bytes and has them on the disk when it returns; or cuts them off again.
  std::optional<IoError> AppendDurably(std::span<const std::uint8_t> bytes);
  // Cuts the journal to nothing.
  std::optional<IoError> Empty();

  // A compaction: the records kept, added in order, go into a new file that replaces the journal
  // at Commit. Abandoned (destroyed before Commit, or after any failure), the new file is removed
  // and the journal stays as it was.
  class Compaction {
   public:
    explicit Compaction(RecordJournal& journal);
    Compaction(const Compaction&) = delete;
    Compaction& operator=(const Compaction&) = delete;
    ~Compaction();

    // Why the new file could not be made; nothing else works then.
    const std::optional<IoError>& OpenError() const { return openError_; }
    // Where the next bytes added will lie in the new journal.
    std::int64_t Offset() const { return written_ + static_cast<std::int64_t>(buffer_.size()); }
    std::optional<IoError> Add(std::span<const std::uint8_t> bytes);
    std::optional<IoError> Commit();

   private:
    void Abandon();

    RecordJournal& journal_;
    int descriptor_ = -1;
    std::optional<IoError> openError_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t written_ = 0;
  };

 private:
  RecordJournal(std::string folder, std::string path, int descriptor, std::int64_t size);
  std::string CompactionPath() const { return path_ + ".new"; }

  std::string folder_;
  std::string path_;
  int descriptor_ = -1;
  std::int64_t size_ = 0;
};

}  // namespace morvik
