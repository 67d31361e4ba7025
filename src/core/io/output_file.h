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

// How an existing target is taken.
enum class ExistingTarget {
  // Whatever lies at the target name is replaced, a symlink included: the program's own files,
  // where a link planted beside them must not lead the write elsewhere.
  kReplaced,
  // As a shell's ">" takes a name the user typed: a symlink is followed to its target, a target
  // that
  // exists and is not a regular file (a device, a FIFO) is written directly, and only a regular
  // file
  // goes through the temporary name and the rename.
  kFollowed,
};

class OutputFile {
 public:
  explicit OutputFile(std::string targetPath, ExistingTarget existing = ExistingTarget::kReplaced);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::optional<IoError> Open();
  // Failures are kept and reported by Commit.
  void Write(std::string_view bytes);
  // Makes the file this long by adding zero bytes at its end, without writing them (the file
  // system keeps them as a hole where it can). For a file written under the temporary name.
  void ExtendWithZerosTo(std::uintmax_t size);
  // Completes the file: replaces the target, or, with replace false, fails with EEXIST when a
  // file of the target name exists. A target written directly is complete once closed.
  std::optional<IoError> Commit(bool replace = true);

 private:
  // Opens the existing target itself when it is not a regular file (ExistingTarget::kFollowed).
  std::optional<IoError> OpenFollowed();
  void Discard();

  std::string targetPath_;
  ExistingTarget existing_;
  bool direct_ = false;  // the target itself is written, not a temporary file
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  int firstErrno_ = 0;
  std::uintmax_t written_ = 0;
  std::uintmax_t extendTo_ = 0;
};

// The whole content at once.
std::optional<IoError> WriteWholeFile(const std::string& path, std::string_view content);

}  // namespace morvik
