#include "text/time_text.h"

#include <cmath>
#include <cstdio>

#include "text/number_format.h"

namespace morvik {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

void AppendTwoDigits(std::string& out, std::int64_t value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's civil_from_days).
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string FormatUptime(std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, 86400);
  std::int64_t rest = seconds - 86400 * days;
  const std::int64_t hours = rest / 3600;
  rest -= 3600 * hours;
  const std::int64_t minutes = rest / 60;
  const std::int64_t secs = rest - 60 * minutes;
  std::string out = IntegerText(days);
  out += "d ";
  AppendTwoDigits(out, hours);
  out += ':';
  AppendTwoDigits(out, minutes);
  out += ':';
  AppendTwoDigits(out, secs);
  return out;
}

std::optional<std::string> UnixTimeToDate(double seconds) {
  // Years 100 to 9999 are the dates the program can show.
  constexpr double kFirst = -59011459200.0;  // 0100-01-01 00:00:00
  constexpr double kLast = 253402300799.0;   // 9999-12-31 23:59:59
  if (!std::isfinite(seconds) || seconds < kFirst || seconds > kLast) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(std::floor(seconds));
  const std::int64_t days = FloorDiv(whole, 86400);
  const std::int64_t secondOfDay = whole - days * 86400;
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days, year, month, day);
  char text[80];
  std::snprintf(
      text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(year),
      month, day, static_cast<long long>(secondOfDay / 3600),
      static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60));
  return std::string(text);
}

}  // namespace morvik
