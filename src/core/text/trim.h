// Blanks around a text that a user wrote (conf.ini, limits.ini, a typed record or time).
#pragma once

#include <string_view>

namespace morvik {

// The blank and the tab, the blanks an editor writes.
inline constexpr std::string_view kBlanks = " \t";

// The text without the blanks at either end.
inline std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace morvik
