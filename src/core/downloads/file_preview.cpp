#include "downloads/file_preview.h"

#include <algorithm>

#include "io/output_file.h"

namespace morvik {

void FilePreview::Choose(const CatalogueEntry& entry, const FragmentIntake& intake) {
  file_.emplace(entry.id, entry.totalSize);
  announcedDigest_ = entry.digest;
  file_->Take(intake.Store());
  FileChanged();
}

void FilePreview::Forget() {
  if (!file_) return;
  file_.reset();
  FileChanged();
}

bool FilePreview::Follow(const FragmentIntake& intake) {
  if (!file_ || !file_->Take(intake.Store())) return false;
  FileChanged();
  return true;
}

void FilePreview::Retake(const FragmentIntake& intake) {
  if (!file_) return;
  const auto index = intake.Catalogue().IndexOf(file_->Id());
  if (!index) return Forget();
  // Choosing again builds a new file with the size the catalogue lists now.
  Choose(intake.Catalogue().Entries()[*index], intake);
}

void FilePreview::FileChanged() {
  kind_ = file_ && file_->AnyFragment() ? KindOfFile(file_->Bytes(), file_->Gaps()) : FileKind{};
  digest_.reset();
  if (file_ && file_->Complete()) digest_ = CheckDigest(announcedDigest_, file_->Bytes());
}

std::optional<IoError> FilePreview::WriteTo(const std::string& path) const {
  if (!file_) return std::nullopt;
  OutputFile out(path, ExistingTarget::kFollowed);
  if (auto error = out.Open()) return error;
  const auto bytes = file_->Bytes();
  out.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  out.ExtendWithZerosTo(static_cast<std::uintmax_t>(file_->AnnouncedSize()));
  return out.Commit();
}

}  // namespace morvik
