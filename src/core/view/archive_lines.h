// The archive's texts in the window: its line ("/home/user/morvik/archive.sqlite: 1234 frames,
// 1500 receptions, 3 stations") and the start and duration of each pass.
#pragma once

#include <cstdint>
#include <string>

#include "view/window_model.h"

namespace morvik {

// With the problem after it, and that another program writes the archive when it does.
std::string ArchiveLineText(const ArchiveView& archive);

// "2026-03-14 10:21:07" (UTC).
std::string PassStartText(std::int64_t milliseconds);

// "57 s", "9 min 57 s", "1 h 2 min", whole seconds rounded down.
std::string PassDurationText(std::int64_t milliseconds);

}  // namespace morvik
