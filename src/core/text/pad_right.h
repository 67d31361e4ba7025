// Fixed-column layout of the text reports.
#pragma once

#include <string>
#include <string_view>

namespace morvik {

// Appends blanks until the text is width characters long; a longer text is never cut.
inline std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  if (width > 0 && out.size() < static_cast<std::size_t>(width)) {
    out.append(static_cast<std::size_t>(width) - out.size(), ' ');
  }
  return out;
}

}  // namespace morvik
