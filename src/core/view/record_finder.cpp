#include "view/record_finder.h"

#include <algorithm>

#include "text/number_format.h"
#include "text/trim.h"

namespace morvik {

namespace {

// Where the time of day begins in a Timestamp "YYYY-MM-DD HH:MM:SS".
constexpr std::size_t kTimeOfDayStart = 11;
constexpr std::size_t kTimestampLength = 19;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// True when text follows pattern ('9' a digit, any other character itself) for its whole length,
// and ends where pattern allows it to (after a complete field).
bool FollowsPattern(std::string_view text, std::string_view pattern) {
  if (text.empty() || text.size() > pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? !IsDigit(text[i]) : text[i] != pattern[i]) return false;
  }
  // A shorter text may stop only where the pattern has no digit next: "2026-03" passes, "2026-0"
  // and "2026-" do not.
  return text.size() == pattern.size() || pattern[text.size()] != '9';
}

FoundRecord NotFound(std::string problem) {
  return {std::nullopt, std::move(problem), {}};
}

FoundRecord ByNumber(std::string_view digits, const RecordStore& records) {
  const std::int64_t count = records.RecordCount();
  std::int64_t number = 0;
  for (const char c : digits) {
    number = number * 10 + (c - '0');
    if (number > count) break;  // also keeps the number far from overflowing
  }
  if (number >= 1 && number <= count) return {number, {}, {}};
  return NotFound("no record " + std::string(digits) + ": the records are 1 to " +
                  IntegerText(count));
}

// The earliest and the latest time of the records that have one.
struct TimeRange {
  std::string_view earliest;
  std::string_view latest;
};

TimeRange TimesOf(const RecordStore& records) {
  TimeRange range;
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    const std::string_view timestamp = records.Timestamp(r);
    if (timestamp.empty()) continue;
    if (range.earliest.empty() || timestamp < range.earliest) range.earliest = timestamp;
    if (range.latest.empty() || timestamp > range.latest) range.latest = timestamp;
  }
  return range;
}

FoundRecord ByDateAndTime(const std::string& time, const RecordStore& records) {
  std::optional<std::int64_t> earliestAfter;
  std::string_view earliest;
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    const std::string_view timestamp = records.Timestamp(r);
    if (timestamp.starts_with(time)) return {r, {}, {}};
    if (timestamp > time && (!earliestAfter || timestamp < earliest)) {
      earliestAfter = r;
      earliest = timestamp;
    }
  }
  const TimeRange range = TimesOf(records);
  if (!earliestAfter) {
    if (range.latest.empty()) return NotFound("no record has a time");
    return NotFound("no record at or after " + time + ": the records end at " +
                    std::string(range.latest) + " UTC");
  }
  FoundRecord found{earliestAfter, {}, {}};
  if (earliest == range.earliest) {
    found.note =
        time + " lies before the records, which begin at " + std::string(earliest) + " UTC";
  }
  return found;
}

FoundRecord ByTimeOfDay(std::string_view time, const RecordStore& records) {
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    const std::string_view timestamp = records.Timestamp(r);
    if (timestamp.size() > kTimeOfDayStart && timestamp.substr(kTimeOfDayStart).starts_with(time))
      return {r, {}, {}};
  }
  const std::string_view earliest = TimesOf(records).earliest;
  if (earliest.size() < kTimeOfDayStart) return NotFound("no record has a time");
  return ByDateAndTime(std::string(earliest.substr(0, kTimeOfDayStart)) + std::string(time),
                       records);
}

// ISO 8601's "Z" and fractions of a second say nothing a record's time can match.
std::string_view WithoutZoneAndFraction(std::string_view text) {
  if (text.ends_with('Z') || text.ends_with('z')) text.remove_suffix(1);
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos && point + 1 < text.size() &&
      std::all_of(text.begin() + static_cast<std::ptrdiff_t>(point) + 1, text.end(), IsDigit)) {
    text = text.substr(0, point);
  }
  return text;
}

}  // namespace

FoundRecord FindRecord(std::string_view typed, const RecordStore& records) {
  std::string_view text = TrimBlanks(typed);
  if (records.RecordCount() == 0) return NotFound("no records loaded");
  const bool numbered = text.starts_with('#');
  if (numbered) text = TrimBlanks(text.substr(1));
  if (!text.empty() && std::all_of(text.begin(), text.end(), IsDigit))
    return ByNumber(text, records);
  if (!numbered) text = WithoutZoneAndFraction(text);
  std::string time(text.substr(0, kTimestampLength + 1));
  if (time.size() > 10 && time[10] == 'T') time[10] = ' ';
  if (!numbered && text.size() <= kTimestampLength && FollowsPattern(time, "9999-99-99 99:99:99")) {
    return ByDateAndTime(time, records);
  }
  if (!numbered && FollowsPattern(text, "99:99:99") && text.size() >= 5)
    return ByTimeOfDay(text, records);
  return NotFound(
      "go to: type a record number, a date and time (YYYY-MM-DD HH:MM:SS) or a time "
      "of day (HH:MM), in UTC");
}

}  // namespace morvik
