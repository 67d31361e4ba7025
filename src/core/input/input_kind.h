// Telling a recording's kind from its content, for files dropped on the window, named on its
// command line or to morvik-batch's "open".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvik {

enum class InputKind { kKiss, kSatnogs, kContinuum, kUnknown };

// Looks at the first bytes of a file: KISS captures contain FEND bytes, SatNOGS exports have hex
// frames from character 21 on, Continuum files a time and a level separated by "," or ";".
InputKind DetectInputKind(std::string_view firstBytes);

inline constexpr std::size_t kKindProbeBytes = 64 * 1024;

// Files to be loaded each by its kind, as the first kKindProbeBytes of each tell it.
struct OpeningPlan {
  std::vector<std::string> kiss;       // loaded together, as "Open Kiss File" loads them
  std::vector<std::string> satnogs;    // loaded together, as "Open SatNOGS CSV" loads them
  std::vector<std::string> continuum;  // one "Open Continuum file" each
  std::vector<std::string> unknown;    // read, but of none of the three kinds
  struct Unopened {
    std::string path;
    std::string reason;  // why it cannot be read
  };
  std::vector<Unopened> unopened;
};

OpeningPlan PlanOpening(const std::vector<std::string>& paths);

}  // namespace morvik
