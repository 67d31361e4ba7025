// Cutting a text into lines.
#pragma once

#include <string_view>
#include <vector>

namespace morvik {

enum class LineEnds {
  kLineFeed,          // LF or CR LF end a line; a lone CR stays in the line
  kLineFeedOrReturn,  // LF, CR or CR LF end a line
};

// The lines of a text without their line ends; a last line without a line end is a line too,
// while nothing after the final line end is.
std::vector<std::string_view> SplitLines(std::string_view text, LineEnds ends);

}  // namespace morvik
