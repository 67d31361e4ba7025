// The window state as one JSON object, keyed by the role names of the window and its stores.
// Texts are the program's 8-bit texts with every byte mapped to the Unicode character of the same
// value.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_seams.h"
#include "view/stores_view.h"
#include "view/window_model.h"

namespace morvik::batch {

std::string Utf8FromLatin1(std::string_view bytes);

// Streams the state as it goes: nothing of the size of the stores is built in memory.
void WriteStateJson(const WindowModel& window, const StoresView& stores,
                    const std::vector<ShownMessage>& messages, std::ostream& out);

}  // namespace morvik::batch
