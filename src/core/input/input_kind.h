// Telling a recording's kind from its content, for files dropped on the window or named on the
// command line.
#pragma once

#include <string_view>

namespace morvik {

enum class InputKind { kKiss, kSatnogs, kContinuum, kUnknown };

// Looks at the first bytes of a file: KISS captures contain FEND bytes, SatNOGS exports have hex
// frames from character 21 on, Continuum files a time and a level separated by "," or ";".
InputKind DetectInputKind(std::string_view firstBytes);

}  // namespace morvik
