// What went wrong while reading an input file, as data: which file, the error number and what
// failed. The commands decide how to tell the user.
#pragma once

#include <string>
#include <vector>

#include "io/io_error.h"

namespace morvik {

struct ReadProblem {
  std::string path;
  IoError error;
  friend bool operator==(const ReadProblem&, const ReadProblem&) = default;
};

using ReadProblems = std::vector<ReadProblem>;

}  // namespace morvik
