#include "app/archive_stations.h"

#include <span>
#include <variant>

namespace morvik {

std::shared_ptr<const RecordStations> StationsOfRecords(const SessionState& state) {
  const ArchiveInSession& archive = state.archive;
  if (!archive.loaded) return nullptr;
  auto stations = std::make_shared<RecordStations>(archive.recordFrames.size());
  if (!archive.archive) return stations;
  const auto receptions = archive.archive->ReceptionsOf(std::span(archive.recordFrames));
  const auto* all = std::get_if<std::vector<std::vector<StoredReception>>>(&receptions);
  if (all == nullptr) return stations;
  for (std::size_t n = 0; n < all->size() && n < stations->size(); ++n)
    for (const StoredReception& reception : (*all)[n]) (*stations)[n].push_back(reception.station);
  return stations;
}

}  // namespace morvik
