// The list of announced files: one entry per file ID, in ascending order of the IDs. The first
// header of an ID decides its entry. Listed (files.txt, the window) as "ID | base name | total
// size", e.g. "0A1F | pic.jpg | 768".
//
// File IDs have 16 bits and the satellite uses them again: a later header of a known ID that
// announces another file (another size, base name or digest) is kept with the entry, whose line
// then says so: "0A1F | pic.jpg | 768 | announced twice: 768 pic.jpg / 400 boot.txt". Fragments
// carry only the ID, so those of the files announced under it cannot be told apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/file_digest.h"
#include "downloads/file_id.h"

namespace morvik {

// A file as a header announces it to the catalogue.
struct AnnouncedFile {
  std::string baseName;  // never holds "|": announced names keep no byte above 122
  std::uint32_t totalSize = 0;
  AnnouncedDigest digest{};
  friend bool operator==(const AnnouncedFile&, const AnnouncedFile&) = default;
};

// An entry lists at most this many files announced under its ID, the first one included; a
// header of yet another file only marks that there were more.
inline constexpr std::size_t kMostFilesListed = 8;

struct CatalogueEntry {
  FileId id;
  std::string baseName;  // of the first announcement, as are the size and the digest
  std::uint32_t totalSize = 0;
  AnnouncedDigest digest{};
  // The other files announced under the ID later, in order of arrival, and whether there were
  // more than the entry lists.
  std::vector<AnnouncedFile> alsoAnnounced{};
  bool moreAnnounced = false;

  // How many files are announced under the ID: 1 normally; more than kMostFilesListed when the
  // entry lists fewer than there were.
  std::size_t FilesAnnounced() const { return 1 + alsoAnnounced.size() + (moreAnnounced ? 1 : 0); }
  friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

inline constexpr std::string_view kCatalogueSeparator = " | ";

// "0A1F | pic.jpg | 768", and for an ID announced more than once " | " and its
// AnnouncedFilesText.
std::string CatalogueLine(const CatalogueEntry& entry);
// The files announced under an entry's ID, each as its size and base name: "announced twice: 768
// pic.jpg / 400 boot.txt", "announced 3 times: ...", "announced more than 8 times: ... / ...";
// empty for an ID announced once.
std::string AnnouncedFilesText(const CatalogueEntry& entry);

class FileCatalogue {
 public:
  const std::vector<CatalogueEntry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

  enum class Announced {
    kNewEntry,     // the ID got its entry
    kUnchanged,    // the ID's entry lists this file already, or lists all it can
    kAnotherFile,  // the ID's entry listed other files and now this one too
  };
  // Takes the file a header announces under an ID.
  Announced Announce(FileId id, AnnouncedFile file);

  // The position of the entry of an ID.
  std::optional<std::size_t> IndexOf(FileId id) const;
  // The entry of an ID; none when the catalogue does not list it.
  const CatalogueEntry* EntryOf(FileId id) const;
  // The IDs under which more than one file is announced, ascending.
  std::vector<FileId> IdsOfSeveralFiles() const;

 private:
  std::vector<CatalogueEntry> entries_;
};

}  // namespace morvik
