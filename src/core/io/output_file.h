// Writes a file under a temporary name in the target's folder and renames it over the target only
// once every byte is written, so a failed write (a full disk, a vanished folder) never leaves a
// partial file under the final name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "io/io_error.h"

namespace morvik {

class OutputFile {
 public:
  explicit OutputFile(std::string targetPath);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::optional<IoError> Open();
  // Failures are kept and reported by Commit.
  void Write(std::string_view bytes);
  // Makes the file this long by adding zero bytes at its end, without writing them (the file
  // system keeps them as a hole where it can).
  void ExtendWithZerosTo(std::uintmax_t size);
  // Completes the file: replaces the target, or, with replace false, fails with EEXIST when a
  // file of the target name exists.
  std::optional<IoError> Commit(bool replace = true);

 private:
  void Discard();

  std::string targetPath_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  int firstErrno_ = 0;
  std::uintmax_t written_ = 0;
  std::uintmax_t extendTo_ = 0;
};

// The whole content at once.
std::optional<IoError> WriteWholeFile(const std::string& path, std::string_view content);

}  // namespace morvik
