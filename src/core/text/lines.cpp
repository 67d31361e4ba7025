#include "text/lines.h"

namespace morvik {

std::vector<std::string_view> SplitLines(std::string_view text, LineEnds ends) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  const std::string_view stops = ends == LineEnds::kLineFeed ? "\n" : "\r\n";
  while (start < text.size()) {
    const std::size_t stop = text.find_first_of(stops, start);
    if (stop == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, stop - start);
    std::size_t next = stop + 1;
    if (text[stop] == '\n') {
      if (ends == LineEnds::kLineFeed && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    } else if (next < text.size() && text[next] == '\n') {
      ++next;  // CR LF is one line end
    }
    lines.push_back(line);
    start = next;
  }
  return lines;
}

}  // namespace morvik
