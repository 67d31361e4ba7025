// A look at the start of a file that may be anything: the name is not followed if it is a symlink,
// and a FIFO or a device is not opened for reading, so the look never waits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

struct FileStart {
  std::string bytes;
  // Why the file cannot be read: "no such file", "it is a folder", "it is not a regular file" or
  // what the system says; none when it was read.
  std::optional<std::string> problem;
};

// The first bytes of a file, at most most of them. A symlink is followed; only a regular file is
// opened, so a FIFO or a device named by mistake never makes the caller wait.
FileStart ReadFileStart(const std::string& path, std::size_t most);

// True when path names a regular file (not a symlink to one) that begins with start.
bool RegularFileStartsWith(const std::string& path, std::string_view start);

}  // namespace morvik
