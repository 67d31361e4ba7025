// Reading an input file whole.
#pragma once

#include <string>
#include <variant>

#include "io/io_error.h"

namespace morvik {

// The file's bytes, or the reason they cannot be had (a file too large for memory included).
std::variant<std::string, IoError> ReadWholeFile(const std::string& path);

}  // namespace morvik
