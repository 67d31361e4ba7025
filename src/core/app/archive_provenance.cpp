#include "app/archive_provenance.h"

#include "archive/heard_by.h"

namespace morvik {

std::optional<std::vector<StoredReception>> ReceptionsOfRecord(const ArchiveInSession& archive,
                                                               std::int64_t n) {
  if (!archive.loaded || n < 1 || n > static_cast<std::int64_t>(archive.recordFrames.size()))
    return std::nullopt;
  if (!archive.archive) return std::vector<StoredReception>{};
  const std::int64_t frame = archive.recordFrames[static_cast<std::size_t>(n - 1)];
  auto receptions = archive.archive->ReceptionsOf(std::span(&frame, 1));
  if (auto* all = std::get_if<std::vector<std::vector<StoredReception>>>(&receptions))
    return std::move(all->front());
  return std::vector<StoredReception>{};
}

std::string ArchiveProvenance::HeardByLine(std::int64_t n) const {
  const auto receptions = ReceptionsOfRecord(archive_, n);
  return receptions ? HeardByText(*receptions, format_) : std::string();
}

}  // namespace morvik
