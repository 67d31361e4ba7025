#include "limits/limits_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <variant>

#include "io/input_file.h"
#include "text/ascii_case.h"
#include "text/lines.h"
#include "text/trim.h"

namespace morvik {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// A decimal number with "." as its point and an optional exponent; nothing else (no "inf", no
// "nan", no hex, no thousands separators).
std::optional<double> StrictNumber(std::string_view text) {
  // The character check keeps words such as "inf" from reaching from_chars, which would accept
  // them.
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string_view::npos)
    return std::nullopt;
  // from_chars takes a leading minus but no plus.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1.2.3" stops after 1.2 and is refused, and "1e999" is refused
  // as out of range.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The channel of a line's key, or why the key names none that can have limits.
std::variant<int, std::string> LimitedChannel(std::string_view text) {
  const std::optional<int> channel = ChannelNamed(text);
  if (!channel) {
    return (text.empty() ? std::string("no channel") : Quoted(text) + " is not a channel") +
           " (a number 0 to " + std::to_string(kRecordValueCount - 1) +
           " or a name as the window shows it)";
  }
  // The name lookup also knows the channel without values; a limit there would index past the
  // values of a record, so it is refused here with its own reason.
  if (*channel >= kRecordValueCount) {
    return "channel " + std::to_string(*channel) + " (" +
           std::string(ChannelNameWithoutPadding(*channel)) + ") has no values to check";
  }
  return *channel;
}

std::variant<ChannelLimits, std::string> Bounds(std::string_view text) {
  std::vector<std::string_view> fields;
  // The piece after the last comma is stored before the loop ends, even when empty: "-10,,,40"
  // gives four fields, of which the middle two leave their bounds open.
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    fields.push_back(
        TrimBlanks(text.substr(at, comma == std::string_view::npos ? comma : comma - at)));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (fields.size() != kLimitBoundCount) {
    return "4 bounds are needed, separated by \",\" (red low, yellow low, yellow high, red "
           "high); " +
           std::to_string(fields.size()) + " found";
  }
  ChannelLimits limits;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].empty()) continue;
    limits.bounds[i] = StrictNumber(fields[i]);
    if (!limits.bounds[i]) {
      return std::string(LimitBoundText(static_cast<LimitBound>(i))) + " " + Quoted(fields[i]) +
             " is not a number (\".\" is the decimal point)";
    }
  }
  // The last bound that is set, carried over open ones, so that "5,,3," is refused although its
  // two numbers are not neighbours. Equal bounds pass.
  std::optional<double> below;
  for (const auto& bound : limits.bounds) {
    if (!bound) continue;
    if (below && *bound < *below)
      return std::string("the bounds must not decrease from red low to red high");
    below = bound;
  }
  return limits;
}

// One line without its comment; nullopt when it counted (or was blank), else why not.
std::optional<std::string> ApplyLine(std::string_view line, LimitsTable& table) {
  // Without a "#" the find gives npos, and substr then keeps the whole line.
  line = TrimBlanks(line.substr(0, line.find('#')));
  if (line.empty()) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return std::string(
        "no \"=\": a line reads <channel> = <red low>, <yellow low>, "
        "<yellow high>, <red high>, or changed = <channel>");
  const std::string_view key = TrimBlanks(line.substr(0, equals));
  const std::string_view value = TrimBlanks(line.substr(equals + 1));
  // Tested before the channel lookup, because here the channel stands on the right of the "=".
  if (EqualsIgnoringCase(key, "changed")) {
    const auto channel = LimitedChannel(value);
    if (const auto* why = std::get_if<std::string>(&channel)) return *why;
    table[std::get<int>(channel)].changed = true;
    return std::nullopt;
  }
  const auto channel = LimitedChannel(key);
  if (const auto* why = std::get_if<std::string>(&channel)) return *why;
  const auto bounds = Bounds(value);
  if (const auto* why = std::get_if<std::string>(&bounds)) return *why;
  // Only the bounds are copied, so a "changed" line for the same channel holds whichever of the
  // two comes first. The table is touched after all checks, which leaves it as it was when a line
  // is refused.
  table[std::get<int>(channel)].bounds = std::get<ChannelLimits>(bounds).bounds;
  return std::nullopt;
}

}  // namespace

std::optional<int> ChannelNamed(std::string_view text) {
  text = TrimBlanks(text);
  // A text of digits alone is taken as a number and is not looked up as a name; "007" is channel
  // 7, and a number too large for an int names no channel.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && number < kChannelCount)
      return number;
    return std::nullopt;
  }
  for (int c = 0; c < kChannelCount; ++c) {
    if (!text.empty() && EqualsIgnoringCase(text, ChannelNameWithoutPadding(c))) return c;
  }
  return std::nullopt;
}

ParsedLimits ParseLimits(std::string_view text) {
  ParsedLimits parsed;
  std::int64_t number = 0;
  for (const std::string_view line : SplitLines(text, LineEnds::kLineFeedOrReturn)) {
    ++number;
    auto why = ApplyLine(line, parsed.table);
    if (!why) continue;
    ++parsed.problemCount;
    if (parsed.problems.size() < kReportedProblems) parsed.problems.push_back({number, *why});
  }
  return parsed;
}

std::string LimitsReport(std::string_view fileName, const ParsedLimits& parsed) {
  if (parsed.problemCount == 0) return {};
  std::string report = std::string(fileName) + ": " + std::to_string(parsed.problemCount) +
                       (parsed.problemCount == 1 ? " line" : " lines") + " skipped";
  for (const LimitsProblem& problem : parsed.problems)
    report += "\nline " + std::to_string(problem.line) + ": " + problem.why;
  const auto named = static_cast<std::int64_t>(parsed.problems.size());
  if (parsed.problemCount > named)
    report += "\nand " + std::to_string(parsed.problemCount - named) + " more";
  return report;
}

LoadedLimits LoadLimits(const std::string& path) {
  const std::string fileName = std::filesystem::path(path).filename().string();
  auto content = ReadSmallFile(path, kLimitsFileMostBytes);
  if (const auto* failure = std::get_if<IoError>(&content)) {
    // No file (nor a link to one) means no limits; a dangling link names a file that is not
    // there either.
    if (NamesNoFile(*failure)) return {};
    return {{}, fileName + " was not read: " + failure->description, true};
  }
  const ParsedLimits parsed = ParseLimits(std::get<FileContent>(content).View());
  return {parsed.table, LimitsReport(fileName, parsed), false};
}

}  // namespace morvik
