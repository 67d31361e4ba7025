/*
 * Keeps the announced files in a vector sorted by ID, so that adding and looking up share one
 * binary search, and writes an entry as its listing line.
 */
#include "downloads/file_catalogue.h"

#include <algorithm>

#include "text/number_format.h"

namespace morvik {

namespace {

auto FirstNotBefore(const std::vector<CatalogueEntry>& entries, FileId id) {
  return std::lower_bound(entries.begin(), entries.end(), id,
                          [](const CatalogueEntry& entry, FileId key) { return entry.id < key; });
}

}  // namespace

std::string CatalogueLine(const CatalogueEntry& entry) {
  std::string line = FileIdText(entry.id);
  line += kCatalogueSeparator;
  line += entry.baseName;
  line += kCatalogueSeparator;
  AppendInteger(line, entry.totalSize);
  return line;
}

bool FileCatalogue::Announce(CatalogueEntry entry) {
  const auto it = FirstNotBefore(entries_, entry.id);
  // The search gives the first entry whose ID is not below the new one, so a duplicate can only
  // stand here; otherwise inserting at this place keeps the order.
  if (it != entries_.end() && it->id == entry.id) return false;
  entries_.insert(it, std::move(entry));
  return true;
}

std::optional<std::size_t> FileCatalogue::IndexOf(FileId id) const {
  const auto it = FirstNotBefore(entries_, id);
  if (it == entries_.end() || it->id != id) return std::nullopt;
  return static_cast<std::size_t>(it - entries_.begin());
}

}  // namespace morvik
