// The capture file of a live link: ProgramFolder/captures/YYYY-MM-DD.kss, the UTC date of
// connecting. Every frame taken from the link is appended as a timestamp frame (command 9 and the
// frame's time) followed by the frame as received, and is on the disk before the next one comes:
// a crash or a power cut loses at most the frame being written.
//
// A file left with a torn last frame (the program stopped while writing it) loses that tail when
// it is opened again, so that the torn frame is never read as a frame.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "decoding/timestamp_text.h"
#include "io/io_error.h"

namespace morvik {

// "captures/YYYY-MM-DD.kss" for a time in seconds since 1970-01-01 UTC.
std::string CaptureFileName(std::int64_t utcSeconds);

class CaptureFile {
 public:
  // Opens the file for appending, making its folder when missing. Only a regular file is
  // appended to; a symbolic link in its place is refused.
  static std::variant<CaptureFile, IoError> Open(const std::string& path);

  CaptureFile(CaptureFile&& other) noexcept;
  CaptureFile& operator=(CaptureFile&& other) noexcept;
  ~CaptureFile();

  std::optional<IoError> Append(const TimestampText& time, std::span<const std::uint8_t> frame);

 private:
  explicit CaptureFile(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
  off_t size_ = 0;                   // where the next frame begins
  std::vector<std::uint8_t> bytes_;  // the frames being written, kept to spare allocations
};

}  // namespace morvik
