// The list of announced files: one entry "ID | base name | total size" per file ID, in ascending
// text order, which is the order of the four-hex-digit IDs. The first header of an ID decides
// its entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvik {

class FileCatalogue {
 public:
  static constexpr std::string_view kSeparator = " | ";

  const std::vector<std::string>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

  bool HasFileId(std::string_view fileId) const;

  // Adds the entry for a file ID not yet listed; a known ID keeps its entry.
  void Announce(std::string_view fileId, std::string_view baseName, std::string_view totalSize);

 private:
  std::vector<std::string>::const_iterator FirstNotBefore(std::string_view fileId) const;

  std::vector<std::string> entries_;
};

}  // namespace morvik
