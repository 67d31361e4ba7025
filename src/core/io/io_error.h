// A failed file operation: the system's error number and its message.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace morvik {

struct IoError {
  int number = 0;
  std::string description;

  static IoError FromErrno(int number) {
    if (number == 0) number = EIO;
    return IoError{number, std::strerror(number)};
  }
};

}  // namespace morvik
