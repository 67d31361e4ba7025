// The file of an append-only journal of records (io/framed_record.h) and its folder: reads and
// writes that go on after interruptions, the sync of the folder that makes a new name durable,
// and a window for reading the journal front to back in large pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/io_error.h"

namespace morvik {

// length bytes from offset into into; an error when the file ends before them.
std::optional<IoError> ReadAll(int descriptor, std::uint8_t* into, std::size_t length,
                               std::int64_t offset);
std::optional<IoError> WriteAll(int descriptor, std::span<const std::uint8_t> bytes);
// The names in folder (a file made, renamed or removed) are on the disk when it returns.
std::optional<IoError> SyncFolder(const std::string& folder);

// Opens a journal for reading and appending, made when missing, with extraFlags (O_TRUNC); only a
// regular file, never through a symbolic link. -1 and error when it cannot.
int OpenJournalFile(const std::string& path, int extraFlags, std::optional<IoError>& error);

// Reads a file front to back in large pieces, for a scan from record to record.
class FileWindow {
 public:
  static constexpr std::size_t kWindowBytes = 4 << 20;

  FileWindow(int descriptor, std::int64_t fileSize)
      : descriptor_(descriptor), fileSize_(fileSize), buffer_(kWindowBytes) {}

  // The bytes from offset on, as many as wanted (at most kWindowBytes) or up to the end of the
  // file; empty after a read error, which error holds.
  std::span<const std::uint8_t> At(std::int64_t offset, std::size_t wanted);

  std::optional<IoError> error;

 private:
  int descriptor_;
  std::int64_t fileSize_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t start_ = 0;
  std::size_t length_ = 0;
};

}  // namespace morvik
