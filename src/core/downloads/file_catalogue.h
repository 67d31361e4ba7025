// The list of announced files: one entry per file ID, in ascending order of the IDs. The first
// header of an ID decides its entry. Listed (files.txt, the window) as "ID | base name | total
// size", e.g. "0A1F | pic.jpg | 768".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/file_id.h"

namespace morvik {

struct CatalogueEntry {
  FileId id;
  std::string baseName;  // never holds "|": announced names keep no byte above 122
  std::uint32_t totalSize = 0;
  friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

inline constexpr std::string_view kCatalogueSeparator = " | ";

// "0A1F | pic.jpg | 768"
std::string CatalogueLine(const CatalogueEntry& entry);

class FileCatalogue {
 public:
  const std::vector<CatalogueEntry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

  // Adds the entry of a file ID not yet listed; a known ID keeps its entry. True when added.
  bool Announce(CatalogueEntry entry);

  // The position of the entry of an ID.
  std::optional<std::size_t> IndexOf(FileId id) const;

 private:
  std::vector<CatalogueEntry> entries_;
};

}  // namespace morvik
