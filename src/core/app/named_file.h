// A file the user names for morvik-batch's output ("state FILE"), written as a shell's ">" takes
// the name: a symlink is followed, a device or a FIFO (/dev/null) is written directly, and a
// regular file is replaced through a temporary name only once all of it is written.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace morvik {

// Streams what write writes into the file as it comes; why the file could not be written, as the
// StatusLine says it, or none.
std::optional<std::string> WriteNamedFile(const std::string& path,
                                          const std::function<void(std::ostream&)>& write);

}  // namespace morvik
