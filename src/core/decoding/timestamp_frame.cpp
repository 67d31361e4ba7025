#include "decoding/timestamp_frame.h"

#include <algorithm>
#include <string_view>

#include "text/time_text.h"

namespace morvik {

namespace {

// With its milliseconds: ".mmm" after the seconds.
std::optional<TimestampText> BinaryTime(std::span<const std::uint8_t> payload, bool milliseconds) {
  if (payload.size() != kBinaryTimestampLength || payload[0] != 0) return std::nullopt;
  std::uint64_t sinceEpoch = 0;
  for (const std::uint8_t byte : payload) sinceEpoch = (sinceEpoch << 8) | byte;
  auto text = UnixTimeToDate(static_cast<double>(sinceEpoch / 1000));
  if (!text) return std::nullopt;
  if (milliseconds) {
    const std::string fraction = std::to_string(1000 + sinceEpoch % 1000);
    *text += '.';
    *text += fraction.substr(1);
  }
  return TimestampText(*text);
}

}  // namespace

TimestampText StampedTime(std::span<const std::uint8_t> frame) {
  const auto payload = frame.empty() ? frame : frame.subspan(1);
  if (const auto time = BinaryTime(payload, false)) return *time;
  const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
  return TimestampText(text.substr(0, kTimestampLength));
}

TimestampText PreciseStampedTime(std::span<const std::uint8_t> frame) {
  const auto payload = frame.empty() ? frame : frame.subspan(1);
  if (const auto time = BinaryTime(payload, true)) return *time;
  const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
  std::size_t end = kTimestampLength;
  if (text.size() > end + 1 && text[end] == '.') {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t last = end + 1;
    while (last < text.size() && last < end + 4 && digit(text[last])) ++last;
    if (last > end + 1) end = last;
  }
  return TimestampText(text.substr(0, end));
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
