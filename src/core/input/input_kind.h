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

// Files to be loaded each by its kind, as the first kKindProbeBytes of each tell it. KISS
// captures and SatNOGS exports are never loaded together (each load replaces the records): the
// kind of the first of them that is named is loaded, the others are named as not loaded.
struct OpeningPlan {
  std::vector<std::string> kiss;       // loaded together, as "Open Kiss File" loads them
  std::vector<std::string> satnogs;    // loaded together, as "Open SatNOGS CSV" loads them
  std::vector<std::string> continuum;  // one "Open Continuum file" each
  struct NotLoaded {
    std::string path;
    std::string reason;  // a line of the box that names the files not loaded
    bool unreadable = false;
  };
  std::vector<NotLoaded> notLoaded;  // in the order they were named
};

OpeningPlan PlanOpening(const std::vector<std::string>& paths);

}  // namespace morvik
