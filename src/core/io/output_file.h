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
  // A name the user gave, taken as a shell's ">" takes it: a symlink is followed to where it
  // leads, or would lead (a link to nothing yet makes its target), as the system follows links
  // (in a folder all may write to, such as /tmp, only a link of the user's own or of the
  // folder's owner); a regular file there, or none, is written through the temporary name and
  // the rename; a character device or a FIFO is written directly, never replaced (a FIFO only
  // while a program reads it, so that the write never waits for one to come); a folder, a socket
  // or a block device is refused with the reason.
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
  // Makes the file this long by adding zero bytes at its end: without writing them to a file
  // under the temporary name (the file system keeps them as a hole where it can), written to a
  // target written directly.
  void ExtendWithZerosTo(std::uintmax_t size);
  // Completes the file: replaces the target, or, with replace false, fails with EEXIST when a
  // file of the target name exists. A target written directly is complete once closed.
  std::optional<IoError> Commit(bool replace = true);

 private:
  // Opens the existing target itself when it is not a regular file (ExistingTarget::kFollowed),
  // or finds the name the temporary file replaces.
  std::optional<IoError> OpenFollowed();
  // The character device or, fifo true, the FIFO at the target.
  std::optional<IoError> OpenDirectly(bool fifo);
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
