// Timestamp frames: a KISS frame with command byte 9 gives the time of the frames after it.
//
// Its payload (the bytes after the command byte) is either text, of which the first 19 characters
// are the time, or, as software decoders write it, exactly 8 bytes holding the milliseconds since
// 1970-01-01 UTC as a big-endian integer. Such a payload (8 bytes, the first 0) is read as that
// time, written "YYYY-MM-DD HH:MM:SS"; a binary time beyond the year 9999 cannot be written so and
// is read as text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "decoding/timestamp_text.h"

namespace morvik {

inline constexpr std::uint8_t kTimestampCommand = 9;
inline constexpr std::size_t kTimestampLength = 19;
inline constexpr std::size_t kBinaryTimestampLength = 8;

// frame: a KISS frame from its command byte on.
inline bool IsTimestampFrame(std::span<const std::uint8_t> frame) {
  return !frame.empty() && frame[0] == kTimestampCommand;
}

// The time a timestamp frame gives (frame from its command byte on).
TimestampText StampedTime(std::span<const std::uint8_t> frame);

// The same time with the fraction of a second the stamp gives, up to milliseconds
// ("2026-03-14 10:21:00.137"): as a frame was received, for what is sent or kept of it beyond the
// record, whose time has whole seconds.
TimestampText PreciseStampedTime(std::span<const std::uint8_t> frame);

// The timestamp frame that gives a time: command 9 and the time's characters.
class TimestampFrame {
 public:
  explicit TimestampFrame(const TimestampText& time);
  std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), size_}; }

 private:
  std::array<std::uint8_t, 1 + TimestampText::kCapacity> bytes_{};
  std::size_t size_ = 0;
};

// The time of whole seconds since 1970-01-01 UTC as "YYYY-MM-DD HH:MM:SS" (years 100 to 9999).
TimestampText UtcTimeText(std::int64_t secondsSinceEpoch);

}  // namespace morvik
