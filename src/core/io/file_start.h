// A look at the start of a file that may be anything: the name is not followed if it is a symlink,
// and a FIFO or a device is not opened for reading, so the look never waits.
#pragma once

#include <string>
#include <string_view>

namespace morvik {

// True when path names a regular file (not a symlink to one) that begins with start.
bool RegularFileStartsWith(const std::string& path, std::string_view start);

}  // namespace morvik
