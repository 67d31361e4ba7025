// A fragment of the file being reassembled: its fragment number as sent and its payload. Listed
// (the fragment dump, the window state) as "012 | 48656C6C6F": the number, " | ", the payload as
// hex digits; the order of FileFragments is the text order of these lines, which is the order of
// (number, payload).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace morvik {

struct FileFragment {
  std::string number;  // three hex digits; fewer only for a frame that ends inside them
  std::vector<std::uint8_t> payload;
  friend auto operator<=>(const FileFragment&, const FileFragment&) = default;
  friend bool operator==(const FileFragment&, const FileFragment&) = default;
};

std::string FileFragmentText(const FileFragment& fragment);

}  // namespace morvik
