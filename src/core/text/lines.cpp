/*
 * Cuts a text into lines in one forward pass, without copying. The views returned point into the
 * caller's text, which must outlive them.
 */
#include "text/lines.h"

namespace morvik {

std::vector<std::string_view> SplitLines(std::string_view text, LineEnds ends) {
  std::vector<std::string_view> lines;
  const bool returnEndsLine = ends == LineEnds::kLineFeedOrReturn;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = start;
    if (returnEndsLine) {
      while (stop < text.size() && text[stop] != '\n' && text[stop] != '\r') ++stop;
    } else {
      stop = text.find('\n', start);
      if (stop == std::string_view::npos) stop = text.size();
    }
    std::string_view line = text.substr(start, stop - start);
    std::size_t next = stop + 1;
    if (stop < text.size() && text[stop] == '\n') {
      // Takes off one CR at most, and only where CR does not itself end a line: "a\r\n" gives "a"
      // either way.
      if (!returnEndsLine && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    } else if (next < text.size() && text[next] == '\n') {
      ++next;  // CR LF is one line end
    }
    lines.push_back(line);
    start = next;
  }
  return lines;
}

}  // namespace morvik
