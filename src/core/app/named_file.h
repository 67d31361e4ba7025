// A file the user names for morvik-batch's output ("state FILE"), written as every name the user
// gives is (ExistingTarget::kFollowed): a symlink is followed, a device or a FIFO (/dev/null) is
// written directly, a regular file is replaced through a temporary name only once all of it is
// written, and a folder, a FIFO no program reads, a socket or a block device is refused.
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
