#include "archive/reception_time.h"

#include <array>

#include "decoding/timestamp_frame.h"
#include "text/time_text.h"

namespace morvik {

namespace {

constexpr std::size_t kDateTimeLength = 19;  // YYYY-MM-DD HH:MM:SS
constexpr int kMostFractionDigits = 9;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The seconds of "YYYY-MM-DD HH:MM:SS" at the start of text, with "T" allowed between date and
// time.
std::optional<std::int64_t> DateTimeSeconds(std::string_view text) {
  if (text.size() < kDateTimeLength) return std::nullopt;
  std::array<char, kDateTimeLength> copy{};
  std::copy_n(text.begin(), kDateTimeLength, copy.begin());
  if (copy[10] == 'T' || copy[10] == 't') copy[10] = ' ';
  return DateToUnixTime(std::string_view(copy.data(), copy.size()));
}

// ".d..." at the start of rest: the milliseconds it gives; rest loses what was read.
std::optional<int> Fraction(std::string_view& rest) {
  if (rest.empty() || rest[0] != '.') return std::nullopt;
  std::size_t digits = 0;
  while (1 + digits < rest.size() && IsDigit(rest[1 + digits])) ++digits;
  if (digits == 0 || digits > kMostFractionDigits) return std::nullopt;
  int milliseconds = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    milliseconds = milliseconds * 10 + (i < digits ? rest[1 + i] - '0' : 0);
  }
  rest.remove_prefix(1 + digits);
  return milliseconds;
}

int TwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The zone's offset east of UTC in seconds; nullopt for a text that is no zone.
std::optional<std::int64_t> ZoneOffset(std::string_view zone) {
  if (zone.empty() || zone == "Z" || zone == "z" || zone == " UTC") return 0;
  if (zone[0] != '+' && zone[0] != '-') return std::nullopt;
  const std::string_view digits = zone.substr(1);
  std::string_view hours;
  std::string_view minutes = "00";
  if (digits.size() == 2) {
    hours = digits;
  } else if (digits.size() == 4) {
    hours = digits.substr(0, 2);
    minutes = digits.substr(2);
  } else if (digits.size() == 5 && digits[2] == ':') {
    hours = digits.substr(0, 2);
    minutes = digits.substr(3);
  } else {
    return std::nullopt;
  }
  if (!IsDigit(hours[0]) || !IsDigit(hours[1]) || !IsDigit(minutes[0]) || !IsDigit(minutes[1]))
    return std::nullopt;
  const int h = TwoDigits(hours, 0);
  const int m = TwoDigits(minutes, 0);
  if (h > 23 || m > 59) return std::nullopt;
  const std::int64_t offset = h * 3600 + m * 60;
  return zone[0] == '-' ? -offset : offset;
}

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

std::optional<ReceptionTime> ReadReceptionTime(std::string_view text) {
  const auto seconds = DateTimeSeconds(text);
  if (!seconds) return std::nullopt;
  std::string_view rest = text.substr(kDateTimeLength);
  ReceptionTime time{*seconds * 1000, false};
  if (!rest.empty() && rest[0] == '.') {
    const auto milliseconds = Fraction(rest);
    if (!milliseconds) return std::nullopt;
    time = {time.milliseconds + *milliseconds, true};
  }
  const auto offset = ZoneOffset(rest);
  if (!offset) return std::nullopt;
  time.milliseconds -= *offset * 1000;
  return time;
}

std::optional<ReceptionTime> StampReceptionTime(std::span<const std::uint8_t> stampFrame) {
  const auto payload = stampFrame.empty() ? stampFrame : stampFrame.subspan(1);
  if (payload.size() == kBinaryTimestampLength && payload[0] == 0) {
    std::int64_t milliseconds = 0;
    for (const std::uint8_t byte : payload) milliseconds = milliseconds << 8 | byte;
    // The decoder reads a binary time beyond the year 9999 as text; so does the archive.
    if (UnixTimeToDate(static_cast<double>(milliseconds / 1000))) return {{milliseconds, true}};
  }
  const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
  const auto seconds = DateTimeSeconds(text);
  if (!seconds) return std::nullopt;
  std::string_view rest = text.substr(kDateTimeLength);
  if (const auto milliseconds = Fraction(rest)) return {{*seconds * 1000 + *milliseconds, true}};
  return {{*seconds * 1000, false}};
}

std::string IsoReceptionTime(std::int64_t milliseconds) {
  const std::int64_t seconds = FloorDivide(milliseconds, 1000);
  const auto fraction = static_cast<int>(milliseconds - seconds * 1000);
  std::string text = UnixTimeToDate(static_cast<double>(seconds)).value_or("0000-00-00 00:00:00");
  text[10] = 'T';
  text += '.';
  text += static_cast<char>('0' + fraction / 100);
  text += static_cast<char>('0' + fraction / 10 % 10);
  text += static_cast<char>('0' + fraction % 10);
  text += 'Z';
  return text;
}

}  // namespace morvik
