// A catalogue entry's file as far as its fragments have arrived: the bytes of its filled file (for
// each fragment number the first of its fragments in FileFragments order, at offset 192 x its
// number; zeros where none arrived), the byte ranges of the announced size that no fragment has
// delivered, and which fragments are present. It takes the FragmentStore's frames from where it
// stopped, so following a live link costs only the new frames.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "downloads/check_lists.h"
#include "downloads/file_fragment.h"
#include "downloads/file_id.h"
#include "downloads/fragment_store.h"

namespace morvik {

// Bytes first to end - 1 of a file.
struct ByteRange {
  std::int64_t first = 0;
  std::int64_t end = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// Whether the bytes first to end - 1 of a file of size bytes have all arrived: none lies beyond
// the end or in one of the gaps.
bool BytesArrived(std::int64_t size, const std::vector<ByteRange>& gaps, std::int64_t first,
                  std::int64_t end);

// The fragment number a fragment's number text stands for, as the reassembly check reads it.
std::size_t FragmentNumberOf(const FileFragment& fragment);

class ReceivedFile {
 public:
  ReceivedFile(FileId id, std::uint32_t announcedSize);

  // Takes the file's fragments among the store's frames not taken yet; true when the file
  // changed.
  bool Take(const FragmentStore& store);

  FileId Id() const { return id_; }
  std::int64_t AnnouncedSize() const { return size_; }
  // The filled file's first bytes: all of it, or as far as fragment numbers reach (1000 x 192
  // bytes); every byte beyond is missing.
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  // The missing byte ranges, ascending, none adjacent to another.
  const std::vector<ByteRange>& Gaps() const { return gaps_; }
  std::int64_t BytesMissing() const { return missing_; }
  std::int64_t BytesPresent() const { return size_ - missing_; }
  bool Complete() const { return gaps_.empty(); }
  // Whether any fragment of the file (its header aside) has arrived, inside the announced size or
  // not.
  bool AnyFragment() const { return anyFragment_; }

  // ceil(announced size / 192).
  std::int64_t FragmentCount() const { return fragmentCount_; }
  // Whether fragment n has arrived; false for every n from kFirstUnnumberedFragment on.
  bool FragmentPresent(std::int64_t n) const {
    return n >= 0 && n < static_cast<std::int64_t>(chosen_.size()) &&
           chosen_[static_cast<std::size_t>(n)].has_value();
  }

 private:
  void PlaceFragment(std::size_t n);
  void FindGaps();

  FileId id_;
  std::int64_t size_ = 0;
  std::int64_t fragmentCount_ = 0;
  std::size_t framesTaken_ = 0;
  bool anyFragment_ = false;
  std::vector<std::optional<FileFragment>>
      chosen_;  // per fragment number below the first unnumbered
  std::vector<std::uint8_t> bytes_;
  std::vector<ByteRange> gaps_;
  std::int64_t missing_ = 0;
};

}  // namespace morvik
