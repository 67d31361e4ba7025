#include "text/utc_span.h"

#include "text/time_text.h"

namespace morvik {

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

bool IsDigits(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool IsDate(std::string_view text) {
  return text.size() == 10 && IsDigits(text, 0, 4) && text[4] == '-' && IsDigits(text, 5, 2) &&
         text[7] == '-' && IsDigits(text, 8, 2);
}

// "HH:MM" or "HH:MM:SS".
bool IsTimeOfDay(std::string_view text) {
  if (text.size() != 5 && text.size() != 8) return false;
  if (!IsDigits(text, 0, 2) || text[2] != ':' || !IsDigits(text, 3, 2)) return false;
  return text.size() == 5 || (text[5] == ':' && IsDigits(text, 6, 2));
}

struct Bound {
  std::int64_t start = 0;   // the first millisecond it names
  std::int64_t length = 0;  // how many it names: a day, a minute or a second
};

std::optional<Bound> ReadBound(std::string_view date, std::string_view time) {
  if (!IsDate(date) || (!time.empty() && !IsTimeOfDay(time))) return std::nullopt;
  std::string text(date);
  text += ' ';
  text += time.empty() ? "00:00:00" : (time.size() == 5 ? std::string(time) + ":00" : time);
  const auto seconds = DateToUnixTime(text);
  if (!seconds) return std::nullopt;
  const std::int64_t length = time.empty() ? kDay : (time.size() == 5 ? kMinute : kSecond);
  return Bound{*seconds * kSecond, length};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The next time among words from at on: one word, or a date and the time of day after it.
Checked<Bound> NextBound(std::span<const std::string> words, std::size_t& at) {
  const std::string_view word = words[at];
  std::string_view date = word;
  std::string_view time;
  std::string typed(word);
  if (const std::size_t blank = word.find(' '); blank != std::string_view::npos) {
    date = word.substr(0, blank);
    time = word.substr(blank + 1);
  } else if (at + 1 < words.size() && IsTimeOfDay(words[at + 1])) {
    time = words[at + 1];
    typed += " " + words[at + 1];
    ++at;
  }
  ++at;
  const auto bound = ReadBound(date, time);
  if (!bound) return Refused{Quoted(typed) + " is not a time: YYYY-MM-DD[ HH:MM[:SS]] (UTC)"};
  return *bound;
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

// "YYYY-MM-DD" and "HHMMSS" of a time.
std::pair<std::string, std::string> DateAndClock(std::int64_t milliseconds) {
  const std::string text =
      UnixTimeToDate(static_cast<double>(FloorDivide(milliseconds, kSecond))).value_or("");
  if (text.size() < 19) return {};
  return {text.substr(0, 10), text.substr(11, 2) + text.substr(14, 2) + text.substr(17, 2)};
}

// A bound as a file name has it, as precise as it is: its day, minute or second.
std::string BoundName(std::int64_t milliseconds, bool end) {
  const std::int64_t edge = end ? milliseconds + 1 : milliseconds;
  const auto [date, clock] = DateAndClock(milliseconds);
  if (FloorDivide(edge, kDay) * kDay == edge) return date;
  if (FloorDivide(edge, kMinute) * kMinute == edge) return date + "T" + clock.substr(0, 4);
  return date + "T" + clock;
}

}  // namespace

Checked<UtcSpan> ReadUtcSpan(std::span<const std::string> words) {
  UtcSpan span;
  std::size_t at = 0;
  if (at < words.size()) {
    auto from = NextBound(words, at);
    if (auto* refused = std::get_if<Refused>(&from)) return *refused;
    span.fromMilliseconds = std::get<Bound>(from).start;
  }
  if (at < words.size()) {
    auto to = NextBound(words, at);
    if (auto* refused = std::get_if<Refused>(&to)) return *refused;
    const Bound& bound = std::get<Bound>(to);
    span.toMilliseconds = bound.start + bound.length - 1;
  }
  if (at < words.size()) return Refused{"takes at most a FROM and a TO"};
  if (span.fromMilliseconds && span.toMilliseconds && *span.fromMilliseconds > *span.toMilliseconds)
    return Refused{"FROM is later than TO"};
  return span;
}

std::string UtcSpanName(const UtcSpan& span) {
  std::string name;
  if (span.fromMilliseconds) name = BoundName(*span.fromMilliseconds, false);
  if (span.toMilliseconds) name += "_" + BoundName(*span.toMilliseconds, true);
  return name;
}

std::string CompactUtcTime(std::int64_t milliseconds) {
  const auto [date, clock] = DateAndClock(milliseconds);
  return date + "T" + clock;
}

}  // namespace morvik
