// The capture file of a live link: ProgramFolder/captures/YYYY-MM-DD.kss, the UTC date of
// connecting. Every frame taken from the link is appended as a timestamp frame (command 9 and the
// frame's time) followed by the frame as received, and is on the disk before the next one comes:
// a crash or a power cut loses at most the frame being written.
//
// Only a capture is appended to: an empty file, or one that begins with a whole timestamp frame as
// this program writes it. A file left with a torn last frame (the program stopped while writing
// it) loses that tail when it is opened again, so that the torn frame is never read as a frame;
// the tail is cut only where it follows a whole frame and is no longer than one frame written
// here. Anything else at the name (another kind of file, a symbolic link, a folder) is never cut
// nor written, and the day's frames go to the next free name, YYYY-MM-DD_2.kss and on.
//
// The file is locked for as long as it is open, so that a second program on the same program
// folder is refused it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "decoding/timestamp_text.h"
#include "io/exclusive_lock.h"
#include "io/io_error.h"

namespace morvik {

// "captures/YYYY-MM-DD.kss" for a time in seconds since 1970-01-01 UTC.
std::string CaptureFileName(std::int64_t utcSeconds);

// Why a capture's name is not appended to.
struct CaptureRefusal {
  enum class Kind {
    kNotACapture,   // a regular file that this program did not write
    kSymbolicLink,  // never followed
    kFolder,
    kNotARegularFile,   // a FIFO, a device, a socket
    kWrittenElsewhere,  // another program holds the file's lock
    kCannotWrite,       // the system refused: error says why
  };
  Kind kind = Kind::kCannotWrite;
  IoError error;
};

// "<path> is not a capture file", "<path> is written by another program",
// "cannot write <path>: <reason>", ...
std::string RefusalText(const std::string& path, const CaptureRefusal& refusal);

class CaptureFile {
 public:
  // Opens the capture at path for appending, making its folder when missing, and locks it.
  static std::variant<CaptureFile, CaptureRefusal> Open(const std::string& path);

  CaptureFile(CaptureFile&& other) noexcept;
  CaptureFile& operator=(CaptureFile&& other) noexcept;
  ~CaptureFile();

  const std::string& Path() const { return path_; }

  // A write that fails leaves no part of the frame in the file; the next frame is written after
  // the last whole one.
  std::optional<IoError> Append(const TimestampText& time, std::span<const std::uint8_t> frame);

  // Whether the file is still the one at its path: false once it was moved, replaced or removed.
  bool StillAtItsPath() const;

 private:
  CaptureFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}

  int descriptor_ = -1;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::optional<ExclusiveLock> lock_;  // none on a file system that cannot lock
  off_t size_ = 0;                     // where the next frame begins
  bool torn_ = false;                  // a failed write left bytes after size_ that must go
  std::vector<std::uint8_t> bytes_;    // the frames being written, kept to spare allocations
};

// The day's capture as opening found it.
struct DaysCapture {
  std::optional<CaptureFile> file;  // none when no name can be written
  // The file opened; when none, the name that was tried last.
  std::string path;
  // Why the day's own name was passed over for a numbered one (what lies there is not a capture).
  std::optional<CaptureRefusal> passedOver;
  // Why no file is open.
  std::optional<CaptureRefusal> refused;
};

// Opens dayPath, or the first of dayPath's numbered names (YYYY-MM-DD_2.kss, ...) that is free or a
// capture when what lies at dayPath is not a capture.
DaysCapture OpenDaysCapture(const std::string& dayPath);

}  // namespace morvik
