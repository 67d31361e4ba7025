#include "text/time_text.h"

#include <cmath>
#include <cstdio>

#include "text/number_format.h"

namespace morvik {

namespace {

// C++ division truncates toward zero: -1 / 86400 is 0 with a remainder, so 1 is subtracted to give
// day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Expects 0 to 99; a larger or negative value would yield characters that are not digits.
void AppendTwoDigits(std::string& out, std::int64_t value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's civil_from_days).
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so month
  // lengths follow one formula. Day 0 becomes 719468: era 4, day of era 135080, year of era 369,
  // day of year 306, month index 10, hence 1 January 1970.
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

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February belong to the March-based year before, so 1970-01-01 is counted as day
  // 306 of year 1969.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The digits at text[at] to text[at + count - 1], or -1 when one is not a digit.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
  // The caller must make sure that the text reaches at + count, as no length is checked here.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

std::string FormatUptime(std::int64_t seconds) {
  // Negative input keeps hours, minutes and seconds in range: -1 gives day -1 with 86399 seconds
  // left, shown as "-1d 23:59:59".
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
  // Must come before the cast below, since converting a NaN or an out-of-range double to an
  // integer is undefined. The range also keeps the year within four digits.
  if (!std::isfinite(seconds) || seconds < kFirst || seconds > kLast) return std::nullopt;
  // Rounds down rather than toward zero, so -0.5 falls in the last second of 1969.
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

std::optional<std::int64_t> DateToUnixTime(std::string_view text) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() < kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    // A '0' in the shape marks a digit position, which DigitsAt checks later; separators must
    // match exactly.
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  }
  const int year = DigitsAt(text, 0, 4);
  const int month = DigitsAt(text, 5, 2);
  const int day = DigitsAt(text, 8, 2);
  const int hour = DigitsAt(text, 11, 2);
  const int minute = DigitsAt(text, 14, 2);
  const int second = DigitsAt(text, 17, 2);
  constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The -1 that DigitsAt returns for a bad digit fails these lower bounds too. The month has to
  // pass before it indexes kMonthDays.
  if (year < 100 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const int monthDays = kMonthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  if (day > monthDays) return std::nullopt;
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

std::string_view TimeZoneNote(std::string_view shown) {
  if (shown.find(kRecordTimeZone) != std::string_view::npos) return {};
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 2; i + 2 < shown.size(); ++i) {
    if (shown[i] == ':' && digit(shown[i - 2]) && digit(shown[i - 1]) && digit(shown[i + 1]) &&
        digit(shown[i + 2]))
      return kRecordTimeZone;
  }
  return {};
}

}  // namespace morvik
