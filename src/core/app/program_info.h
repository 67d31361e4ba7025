// The program's name and version, as the window title, the About box and the TLM export show them.
#pragma once

#include <string>
#include <string_view>

namespace morvik {

inline constexpr std::string_view kApplicationTitle = "Morvik-1 telemetry decoder";
inline constexpr std::string_view kProgramVersion = "1.8";
inline constexpr std::string_view kProgramDate = "27 Aug 2018";

// The version line of the About box: "Version 1.8    (27 Aug 2018)".
inline std::string AboutVersionLine() {
  return "Version " + std::string(kProgramVersion) + "    (" + std::string(kProgramDate) + ")";
}

}  // namespace morvik
