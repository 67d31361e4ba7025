#include "downloads/file_catalogue.h"

#include <algorithm>

namespace morvik {

namespace {

constexpr std::size_t kFileIdLength = 4;

std::string_view FileIdOf(std::string_view entry) {
  return entry.substr(0, kFileIdLength);
}

}  // namespace

std::vector<std::string>::const_iterator FileCatalogue::FirstNotBefore(
    std::string_view fileId) const {
  return std::lower_bound(
      entries_.begin(), entries_.end(), fileId,
      [](const std::string& entry, std::string_view id) { return FileIdOf(entry) < id; });
}

bool FileCatalogue::HasFileId(std::string_view fileId) const {
  const auto it = FirstNotBefore(fileId);
  return it != entries_.end() && FileIdOf(*it) == fileId;
}

void FileCatalogue::Announce(std::string_view fileId, std::string_view baseName,
                             std::string_view totalSize) {
  const auto it = FirstNotBefore(fileId);
  if (it != entries_.end() && FileIdOf(*it) == fileId) return;
  std::string entry(fileId);
  entry += kSeparator;
  entry += baseName;
  entry += kSeparator;
  entry += totalSize;
  entries_.insert(it, std::move(entry));
}

}  // namespace morvik
