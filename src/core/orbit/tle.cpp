#include "orbit/tle.h"

#include <algorithm>
#include <cstdio>

#include "orbit/tle_lines.h"
#include "text/lines.h"
#include "text/trim.h"

namespace morvik {

namespace {

enum class LineKind { kName, kFirst, kSecond };

LineKind KindOf(std::string_view line) {
  if (line.size() >= 2 && line[1] == ' ') {
    if (line[0] == '1') return LineKind::kFirst;
    if (line[0] == '2') return LineKind::kSecond;
  }
  return LineKind::kName;
}

// A control character other than the tab makes a line binary, not text.
std::optional<std::string> NotText(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", byte);
      return "not a line of text: byte " + std::string(hex) + " in column " + std::to_string(i + 1);
    }
  }
  return std::nullopt;
}

std::string NameOf(std::string_view line) {
  std::string_view name = TrimBlanks(line);
  if (name.size() >= 2 && name[0] == '0' && name[1] == ' ') name = TrimBlanks(name.substr(2));
  return std::string(name);
}

// The catalogue numbers a file holds, for a message: the first few and how many more.
std::string NumbersHeld(const std::vector<TwoLineElements>& entries) {
  std::vector<std::int64_t> numbers;
  for (const TwoLineElements& entry : entries) numbers.push_back(entry.catalogueNumber);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  constexpr std::size_t kNamed = 5;
  std::string text;
  for (std::size_t i = 0; i < std::min(numbers.size(), kNamed); ++i)
    text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
  if (numbers.size() > kNamed) text += " and " + std::to_string(numbers.size() - kNamed) + " more";
  return text;
}

std::size_t DistinctSatellites(const std::vector<TwoLineElements>& entries) {
  std::vector<std::int64_t> numbers;
  for (const TwoLineElements& entry : entries) numbers.push_back(entry.catalogueNumber);
  std::sort(numbers.begin(), numbers.end());
  return static_cast<std::size_t>(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
}

}  // namespace

std::string TleProblemText(const TleProblem& problem) {
  return problem.line > 0 ? "line " + std::to_string(problem.line) + ": " + problem.why
                          : problem.why;
}

std::variant<std::vector<TwoLineElements>, TleProblem> ParseTle(std::string_view text) {
  if (text.size() > kTleFileMostBytes)
    return TleProblem{0, "the file is larger than " + std::to_string(kTleFileMostBytes >> 20) +
                             " MiB, more than any catalogue of element sets"};
  // An editor's byte order mark is no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::vector<TwoLineElements> entries;
  const std::vector<std::string_view> lines = SplitLines(text, LineEnds::kLineFeedOrReturn);
  // The entry being read: its name line and its line 1, each by its index in lines.
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t name = kNone;
  std::size_t first = kNone;
  const auto number = [](std::size_t index) { return static_cast<std::int64_t>(index) + 1; };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (auto why = NotText(line)) return TleProblem{number(i), *why};
    if (TrimBlanks(line).empty()) continue;
    switch (KindOf(line)) {
      case LineKind::kName:
        if (first != kNone)
          return TleProblem{number(i), "line 2 of the element set begun on line " +
                                           std::to_string(number(first)) + " is missing"};
        if (name != kNone)
          return TleProblem{number(i), "line 1 of the element set named on line " +
                                           std::to_string(number(name)) + " is missing"};
        if (TrimBlanks(line).size() > kTleLineColumns)
          return TleProblem{number(i), "neither a name (at most " +
                                           std::to_string(kTleLineColumns) +
                                           " characters) nor a line of an element set"};
        name = i;
        break;
      case LineKind::kFirst:
        if (first != kNone)
          return TleProblem{number(i), "line 2 of the element set begun on line " +
                                           std::to_string(number(first)) + " is missing"};
        first = i;
        break;
      case LineKind::kSecond: {
        if (first == kNone) return TleProblem{number(i), "a line 2 without its line 1 before it"};
        auto read = ReadElementLines(lines[first], number(first), line, number(i));
        if (auto* problem = std::get_if<TleProblem>(&read)) return *problem;
        TwoLineElements& elements = std::get<TwoLineElements>(read);
        elements.name = name != kNone ? NameOf(lines[name]) : std::string();
        elements.firstLine = number(name != kNone ? name : first);
        entries.push_back(std::move(elements));
        name = kNone;
        first = kNone;
        break;
      }
    }
  }
  if (first != kNone)
    return TleProblem{number(first), "the file ends before line 2 of this element set"};
  if (name != kNone)
    return TleProblem{number(name), "the file ends before the element set of this name line"};
  return entries;
}

std::variant<TwoLineElements, std::string> ChooseElements(
    const std::vector<TwoLineElements>& entries, std::optional<std::int64_t> norad) {
  if (entries.empty()) return std::string("the file holds no element set");
  if (!norad && DistinctSatellites(entries) > 1)
    return "the file holds the element sets of " + std::to_string(DistinctSatellites(entries)) +
           " satellites (" + NumbersHeld(entries) + "): set NORAD to choose one";
  const TwoLineElements* chosen = nullptr;
  for (const TwoLineElements& entry : entries) {
    if (norad && entry.catalogueNumber != *norad) continue;
    if (!chosen || entry.epoch > chosen->epoch) chosen = &entry;
  }
  if (!chosen)
    return "the file holds no element set of NORAD " + std::to_string(*norad) + " (it holds " +
           NumbersHeld(entries) + ")";
  return *chosen;
}

std::string SatelliteLabel(const TwoLineElements& elements) {
  const std::string number = "NORAD " + std::to_string(elements.catalogueNumber);
  return elements.name.empty() ? number : elements.name + " (" + number + ")";
}

}  // namespace morvik
