// Reassembly of an announced file from the fragments in FragmentStore: the fragments of its file
// ID are collected (FileFragments), written one after the other as ID.bin in the files folder, and
// checked against the announced size: for every check number 0 to ceil(size / 192) - 1, the first
// FileFragments entry of that fragment number or a gap (MissingFragments), in order
// (FilledFragments). The file's MD5 is checked against the announced digest; only a file whose
// size and digest are right takes its announced name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "downloads/check_lists.h"
#include "downloads/file_catalogue.h"
#include "downloads/file_digest.h"
#include "downloads/file_fragment.h"
#include "downloads/fragments_by_file.h"
#include "io/io_error.h"
#include "seams/work_progress.h"

namespace morvik {

// The fragment dump is written to the current directory.
inline constexpr const char* kFragmentDumpFile = "test_morvik_sw.txt";

// A file the reassembly wrote, or why it could not.
struct FileWritten {
  std::string path;
  std::optional<IoError> error;
};

// The check of the file reassembled last.
struct FragmentCheck {
  std::size_t fragmentCount = 0;  // FileFragments at the time
  std::int64_t checkNumbers = 0;  // ceil(announced size / 192)
  std::vector<bool> present;      // for the check numbers below kFirstUnnumberedFragment
  std::size_t missingCount = 0;
  // Files announced under the ID (CatalogueEntry::FilesAnnounced): from 2 on, the fragments
  // collected may belong to several of them.
  std::size_t filesAnnounced = 1;
};

// The comparison of a reassembled file's length with its announced size.
struct SizeCheck {
  enum class Result { kUnreadable, kWrong, kRight };
  Result result = Result::kRight;
  std::string binName;  // ID.bin
  std::string whyUnreadable;
  std::int64_t length = 0;  // of the .bin file
  std::int64_t announced = 0;
  std::size_t filesAnnounced = 1;  // as in FragmentCheck
};

class Reassembly {
 public:
  // Rebuilds the file of a catalogue entry: collects its fragments, writes ID.bin, checks which
  // fragments are present and fills the missing and the filled list, and checks its digest.
  FileWritten Assemble(const CatalogueEntry& entry, const FragmentsByFile& fragments,
                       const std::string& filesFolder, WorkProgress& progress);

  // After Assemble: compares the .bin file's length with the announced size and, when they agree
  // and the digest is right too, gives the file its announced name; why the file keeps its name
  // when it cannot take it.
  std::optional<std::string> CheckSize(const CatalogueEntry& entry, const std::string& filesFolder);

  // FilledFragments as the file ID_filled.bin: every fragment at its offset, the file as long as
  // announced. None before anything was reassembled.
  std::optional<FileWritten> WriteFilledFile(const std::string& filesFolder) const;

  // FileFragments, one per line, to the given file.
  std::optional<IoError> WriteFragmentDump(const std::string& path) const;

  // What the load commands reset, one at a time.
  void ForgetFileFragments() { fileFragments_.clear(); }
  void ForgetMissingFragments() { missingFragments_.Clear(); }

  const std::optional<FileId>& CurrentFileId() const { return currentFileId_; }
  std::int64_t CurrentFileSize() const { return currentFileSize_; }
  const std::vector<FileFragment>& FileFragments() const { return fileFragments_; }
  const MissingFragments& Missing() const { return missingFragments_; }
  const FilledFragments& Filled() const { return filledFragments_; }
  const std::optional<FragmentCheck>& LastCheck() const { return lastCheck_; }
  const std::optional<SizeCheck>& LastSizeCheck() const { return lastSizeCheck_; }
  // The digest check of the file reassembled last: its bytes as written to ID.bin.
  const std::optional<DigestCheck>& LastDigestCheck() const { return lastDigestCheck_; }
  // Whether the file reassembled last may take its announced name: its size and digest are right.
  bool ProvedRight() const;

 private:
  void Collect(const FragmentsByFile& fragments, WorkProgress& progress);
  void Check(std::size_t filesAnnounced, WorkProgress& progress);

  std::optional<FileId> currentFileId_;
  std::int64_t currentFileSize_ = 0;
  std::vector<FileFragment> fileFragments_;  // in ascending order, no two equal
  MissingFragments missingFragments_;
  FilledFragments filledFragments_;
  std::optional<FragmentCheck> lastCheck_;
  std::optional<SizeCheck> lastSizeCheck_;
  std::optional<DigestCheck> lastDigestCheck_;
};

}  // namespace morvik
