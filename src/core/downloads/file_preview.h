// The catalogue entry chosen for preview (a single click) and its file as received, kept current
// as fragments arrive; what the file is, and once it is complete whether its digest is right,
// decided again only when it changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "downloads/file_catalogue.h"
#include "downloads/file_digest.h"
#include "downloads/file_kind.h"
#include "downloads/fragment_intake.h"
#include "downloads/received_file.h"
#include "io/io_error.h"

namespace morvik {

class FilePreview {
 public:
  // Chooses an entry and takes every fragment of its file the intake holds.
  void Choose(const CatalogueEntry& entry, const FragmentIntake& intake);
  void Forget();
  // Takes the fragments that arrived since; true when the chosen file changed.
  bool Follow(const FragmentIntake& intake);
  // After a load started the store and the catalogue over: the chosen file is taken again from
  // the start while the catalogue still lists its ID, and forgotten otherwise.
  void Retake(const FragmentIntake& intake);

  // None while no entry is chosen.
  const std::optional<ReceivedFile>& File() const { return file_; }
  // PreviewKind::kNone while no entry is chosen or no fragment of its file has arrived.
  const FileKind& Kind() const { return kind_; }
  // The check of the file against its announced digest; none while it is not complete.
  const std::optional<DigestCheck>& Digest() const { return digest_; }

  // The file as it is now, gaps zero-filled, as long as announced, to a name the user gave: a
  // device or a FIFO is written, never replaced (ExistingTarget::kFollowed).
  std::optional<IoError> WriteTo(const std::string& path) const;

 private:
  // The file changed: what it is and its digest check, decided again.
  void FileChanged();

  std::optional<ReceivedFile> file_;
  AnnouncedDigest announcedDigest_{};
  FileKind kind_;
  std::optional<DigestCheck> digest_;
};

}  // namespace morvik
