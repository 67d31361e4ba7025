#include "input/input_kind.h"

#include <optional>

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
  std::vector<std::string> otherTelemetry;  // of the kind named second, in their order
  std::optional<InputKind> telemetry;       // the kind of the first KISS or SatNOGS file
  for (const std::string& path : paths) {
    FileStart start = ReadFileStart(path, kKindProbeBytes);
    if (start.problem) {
      plan.notLoaded.push_back({path, "cannot open " + path + ": " + *start.problem, true});
      continue;
    }
    const InputKind kind = DetectInputKind(start.bytes);
    if (kind == InputKind::kContinuum) {
      plan.continuum.push_back(path);
    } else if (kind == InputKind::kUnknown) {
      plan.notLoaded.push_back(
          {path, path + ": neither a KISS capture, a SatNOGS export nor a Continuum file"});
    } else {
      if (!telemetry) telemetry = kind;
      if (kind != *telemetry) {
        plan.notLoaded.push_back(
            {path, kind == InputKind::kSatnogs
                       ? path + ": a SatNOGS export, not loaded with the KISS captures (open it "
                                "with Open SatNOGS CSV)"
                       : path + ": a KISS capture, not loaded with the SatNOGS exports (open it "
                                "with Open Kiss File)"});
      } else {
        (kind == InputKind::kKiss ? plan.kiss : plan.satnogs).push_back(path);
      }
    }
  }
  return plan;
}

}  // namespace morvik
