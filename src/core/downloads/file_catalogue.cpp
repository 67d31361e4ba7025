#include "downloads/file_catalogue.h"

#include <algorithm>

#include "text/number_format.h"

namespace morvik {

namespace {

template <typename Entries>  // const or not
auto FirstNotBefore(Entries& entries, FileId id) {
  return std::lower_bound(entries.begin(), entries.end(), id,
                          [](const CatalogueEntry& entry, FileId key) { return entry.id < key; });
}

void AppendFile(std::string& text, std::uint32_t totalSize, const std::string& baseName) {
  AppendInteger(text, totalSize);
  text += ' ';
  text += baseName;
}

}  // namespace

std::string AnnouncedFilesText(const CatalogueEntry& entry) {
  if (entry.FilesAnnounced() < 2) return {};
  std::string text = "announced ";
  if (entry.moreAnnounced) {
    text += "more than " + IntegerText(static_cast<std::int64_t>(kMostFilesListed)) + " times";
  } else if (entry.FilesAnnounced() == 2) {
    text += "twice";
  } else {
    text += IntegerText(static_cast<std::int64_t>(entry.FilesAnnounced())) + " times";
  }
  text += ": ";
  AppendFile(text, entry.totalSize, entry.baseName);
  for (const AnnouncedFile& file : entry.alsoAnnounced) {
    text += " / ";
    AppendFile(text, file.totalSize, file.baseName);
  }
  if (entry.moreAnnounced) text += " / ...";
  return text;
}

std::string CatalogueLine(const CatalogueEntry& entry) {
  std::string line = FileIdText(entry.id);
  line += kCatalogueSeparator;
  line += entry.baseName;
  line += kCatalogueSeparator;
  AppendInteger(line, entry.totalSize);
  if (entry.FilesAnnounced() > 1) {
    line += kCatalogueSeparator;
    line += AnnouncedFilesText(entry);
  }
  return line;
}

FileCatalogue::Announced FileCatalogue::Announce(FileId id, AnnouncedFile file) {
  const auto it = FirstNotBefore(entries_, id);
  if (it == entries_.end() || it->id != id) {
    entries_.insert(it, {id, std::move(file.baseName), file.totalSize, file.digest});
    return Announced::kNewEntry;
  }
  CatalogueEntry& entry = *it;
  const bool listed = (file.baseName == entry.baseName && file.totalSize == entry.totalSize &&
                       file.digest == entry.digest) ||
                      std::find(entry.alsoAnnounced.begin(), entry.alsoAnnounced.end(), file) !=
                          entry.alsoAnnounced.end();
  if (listed || entry.moreAnnounced) return Announced::kUnchanged;
  if (1 + entry.alsoAnnounced.size() < kMostFilesListed)
    entry.alsoAnnounced.push_back(std::move(file));
  else
    entry.moreAnnounced = true;
  return Announced::kAnotherFile;
}

std::optional<std::size_t> FileCatalogue::IndexOf(FileId id) const {
  const auto it = FirstNotBefore(entries_, id);
  if (it == entries_.end() || it->id != id) return std::nullopt;
  return static_cast<std::size_t>(it - entries_.begin());
}

const CatalogueEntry* FileCatalogue::EntryOf(FileId id) const {
  const auto index = IndexOf(id);
  return index ? &entries_[*index] : nullptr;
}

std::vector<FileId> FileCatalogue::IdsOfSeveralFiles() const {
  std::vector<FileId> ids;
  for (const CatalogueEntry& entry : entries_) {
    if (entry.FilesAnnounced() > 1) ids.push_back(entry.id);
  }
  return ids;
}

}  // namespace morvik
