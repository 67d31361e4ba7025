// A failed file operation: the system's error number and its message.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace morvik {

struct IoError {
  int number = 0;
  std::string description;

  static IoError FromErrno(int number) {
    if (number == 0) number = EIO;
    return IoError{number, std::strerror(number)};
  }

  friend bool operator==(const IoError&, const IoError&) = default;
};

// The path names no file: nothing is there, or a folder on the way is missing or is a file.
inline bool NamesNoFile(const IoError& error) {
  return error.number == ENOENT || error.number == ENOTDIR;
}

// What the StatusLine says of a file that could not be written: "cannot write <path>: <reason>".
inline std::string CannotWriteText(std::string_view path, std::string_view reason) {
  std::string text = "cannot write ";
  text += path;
  text += ": ";
  text += reason;
  return text;
}

}  // namespace morvik
