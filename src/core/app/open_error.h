// The "Open Error" box of the load commands: which file, the system's error number and its message.
#pragma once

#include <string>
#include <string_view>

#include "input/read_problem.h"
#include "seams/message_boxes.h"

namespace morvik {

inline constexpr std::string_view kOpenErrorTitle = "Open Error";

std::string OpenErrorText(const std::string& path, int number, std::string_view description);

// One box per problem, in the order they were met.
void ShowOpenErrors(MessageBoxes& messages, const ReadProblems& problems);

}  // namespace morvik
