// What a file opened as one kind of recording looks like when it gave little or nothing of that
// kind, so that a box can say which menu item reads it.
#pragma once

#include <optional>
#include <string>

#include "input/input_kind.h"

namespace morvik {

// "it looks like a SatNOGS export: open it with Open SatNOGS CSV", or that it is none of the
// three kinds; none when its content is of the kind it was opened as, or it is empty or cannot be
// read.
std::optional<std::string> LooksLikeText(const std::string& path, InputKind openedAs);

}  // namespace morvik
