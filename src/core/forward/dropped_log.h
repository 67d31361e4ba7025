// The log of the frames that will never be forwarded, beside the queue: one line for each, in the
// order they were dropped, "<time> | <the frame in hex> | <reason>" with CR LF, e.g.
// "2026-12-14 19:48:40.123 | 86A2...03F0 | 400 Bad Request: unknown satellite".
//
// It is bounded: a line that would take it past its most bytes first turns it into the old log
// (replacing the one before) and starts it anew, so the two hold the latest drops and never more
// than twice its most.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "io/io_error.h"

namespace morvik {

inline constexpr std::int64_t kDroppedLogMost = 8 << 20;

class DroppedLog {
 public:
  // Opens path for appending (only a regular file; a symbolic link is refused).
  static std::variant<DroppedLog, IoError> Open(const std::string& path, std::string oldPath,
                                                std::int64_t most = kDroppedLogMost);

  DroppedLog(DroppedLog&& other) noexcept;
  DroppedLog& operator=(DroppedLog&& other) noexcept;
  ~DroppedLog();

  // Collects the line of a frame; control characters of the time and the reason become "?".
  void Add(std::string_view time, std::span<const std::uint8_t> frame, std::string_view reason);
  // Writes the lines collected; the first error since the last call, if any.
  std::optional<IoError> Flush();

 private:
  DroppedLog(int descriptor, std::string path, std::string oldPath, std::int64_t most,
             std::int64_t size);
  void Write();
  void Rotate();

  int descriptor_ = -1;
  std::string path_;
  std::string oldPath_;
  std::int64_t most_ = 0;
  std::int64_t size_ = 0;
  std::string lines_;
  std::optional<IoError> error_;
};

}  // namespace morvik
