/*
 * Sorts files by a look at their first bytes: a FEND byte settles it at once, otherwise the lines
 * are counted by the form they have and the larger count wins. PlanOpening applies this to each
 * path and keeps the given order within each list.
 */
#include "input/input_kind.h"

#include "io/file_start.h"
#include "text/hex_text.h"
#include "text/lines.h"

namespace morvik {

namespace {

constexpr std::size_t kHexStart = 20;
constexpr std::size_t kHeaderDigits = 32;

bool LooksLikeSatnogsLine(std::string_view line) {
  // A line needs at least 52 characters, 20 before the hex digits and 32 of them.
  if (line.size() < kHexStart + kHeaderDigits) return false;
  for (std::size_t i = kHexStart; i < kHexStart + kHeaderDigits; ++i) {
    if (!IsHexDigit(line[i])) return false;
  }
  return true;
}

bool LooksLikeContinuumLine(std::string_view line) {
  const std::size_t separator = line.find_first_of(",;");
  // Text is needed on both sides of the first separator: "12:00,5" passes, ",5" and "12:00," do
  // not.
  return separator != std::string_view::npos && separator > 0 && separator + 1 < line.size();
}

}  // namespace

InputKind DetectInputKind(std::string_view firstBytes) {
  if (firstBytes.find('\xC0') != std::string_view::npos) return InputKind::kKiss;
  const auto lines = SplitLines(firstBytes, LineEnds::kLineFeedOrReturn);
  int satnogs = 0;
  int continuum = 0;
  for (const std::string_view line : lines) {
    // Tested first, so a line that has both forms counts as SatNOGS only.
    if (LooksLikeSatnogsLine(line)) {
      ++satnogs;
    } else if (LooksLikeContinuumLine(line)) {
      ++continuum;
    }
  }
  if (satnogs == 0 && continuum == 0) return InputKind::kUnknown;
  // A tie, such as one line of each, goes to SatNOGS.
  return satnogs >= continuum ? InputKind::kSatnogs : InputKind::kContinuum;
}

OpeningPlan PlanOpening(const std::vector<std::string>& paths) {
  OpeningPlan plan;
  for (const std::string& path : paths) {
    FileStart start = ReadFileStart(path, kKindProbeBytes);
    if (start.problem) {
      plan.unopened.push_back({path, std::move(*start.problem)});
      continue;
    }
    switch (DetectInputKind(start.bytes)) {
      case InputKind::kKiss:
        plan.kiss.push_back(path);
        break;
      case InputKind::kSatnogs:
        plan.satnogs.push_back(path);
        break;
      case InputKind::kContinuum:
        plan.continuum.push_back(path);
        break;
      case InputKind::kUnknown:
        plan.unknown.push_back(path);
        break;
    }
  }
  return plan;
}

}  // namespace morvik
