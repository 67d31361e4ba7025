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
  // False when the file could not be opened at all: nothing of it was read.
  bool opened = true;
  friend bool operator==(const ReadProblem&, const ReadProblem&) = default;
};

using ReadProblems = std::vector<ReadProblem>;

// Whether anything of the file was read: it was opened, whatever went wrong later.
inline bool FileWasRead(const ReadProblems& problems) {
  return problems.empty() || problems.front().opened;
}

}  // namespace morvik
