// The program's name and version, as the window title, the About box and the TLM export show them.
#pragma once

#include <string_view>

namespace morvik {

inline constexpr std::string_view kApplicationTitle = "Morvik-1 telemetry decoder";
inline constexpr std::string_view kProgramVersion = "1.8";
inline constexpr std::string_view kProgramDate = "27 Aug 2018";

}  // namespace morvik
