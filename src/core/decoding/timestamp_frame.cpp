/*
 * Converts between time texts and timestamp frames. StampedTime tries the payload as a binary time
 * first and falls back to its leading characters, while the TimestampFrame constructor builds the
 * text form. UtcTimeText returns an empty text when the seconds cannot be written as a date.
 */
#include "decoding/timestamp_frame.h"

#include <algorithm>
#include <string_view>

#include "text/time_text.h"

namespace morvik {

namespace {

std::optional<TimestampText> BinaryTime(std::span<const std::uint8_t> payload) {
  if (payload.size() != kBinaryTimestampLength || payload[0] != 0) return std::nullopt;
  std::uint64_t milliseconds = 0;
  for (const std::uint8_t byte : payload) milliseconds = (milliseconds << 8) | byte;
  // Milliseconds are cut, not rounded: a payload of six zero bytes, then 07 CF, is 1999 ms and
  // gives 1970-01-01 00:00:01.
  const auto text = UnixTimeToDate(static_cast<double>(milliseconds / 1000));
  if (!text) return std::nullopt;
  return TimestampText(*text);
}

}  // namespace

TimestampText StampedTime(std::span<const std::uint8_t> frame) {
  const auto payload = frame.empty() ? frame : frame.subspan(1);
  if (const auto time = BinaryTime(payload)) return *time;
  const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
  return TimestampText(text.substr(0, kTimestampLength));
}

TimestampFrame::TimestampFrame(const TimestampText& time) {
  bytes_[0] = kTimestampCommand;
  const std::string_view text = time.View();
  std::copy(text.begin(), text.end(), bytes_.begin() + 1);
  size_ = 1 + text.size();
}

TimestampText UtcTimeText(std::int64_t secondsSinceEpoch) {
  const auto text = UnixTimeToDate(static_cast<double>(secondsSinceEpoch));
  return text ? TimestampText(*text) : TimestampText();
}

}  // namespace morvik
