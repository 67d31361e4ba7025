#include "archive/archive_import.h"

namespace morvik {

ArchiveImport::ArchiveImport(Archive& archive, std::size_t batchReceptions)
    : archive_(archive), batchReceptions_(batchReceptions == 0 ? 1 : batchReceptions) {
  archive_.BeginImport();
}

ArchiveImport::~ArchiveImport() {
  archive_.EndImport();
}

std::uint32_t ArchiveImport::NameIndex(std::string_view name, std::uint32_t& last) {
  if (last < names_.size() && names_[last] == name) return last;
  last = LookUpName(name);
  return last;
}

std::uint32_t ArchiveImport::LookUpName(std::string_view name) {
  const std::string key(name);
  if (const auto found = nameIndex_.find(key); found != nameIndex_.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(names_.size());
  names_.push_back(key);
  nameIndex_.emplace(key, index);
  return index;
}

void ArchiveImport::Take(std::span<const std::uint8_t> ax25, std::string_view station,
                         ReceptionTime time, std::string_view source) {
  if (problem_) return;
  pending_.push_back({bytes_.size(), ax25.size(), time, NameIndex(station, lastStation_),
                      NameIndex(source, lastSource_)});
  bytes_.insert(bytes_.end(), ax25.begin(), ax25.end());
  if (pending_.size() >= batchReceptions_) Commit(nullptr, {});
}

void ArchiveImport::Finish(const ContentDigest* completes, std::string_view path) {
  if (problem_) return;
  if (!pending_.empty() || completes != nullptr) Commit(completes, path);
}

void ArchiveImport::Commit(const ContentDigest* completes, std::string_view path) {
  std::vector<Reception> receptions;
  receptions.reserve(pending_.size());
  for (const Pending& pending : pending_) {
    receptions.push_back({std::span(bytes_).subspan(pending.offset, pending.length),
                          names_[pending.station], pending.time, names_[pending.source]});
  }
  auto result = archive_.Add(receptions, completes, path);
  if (auto* problem = std::get_if<ArchiveProblem>(&result)) {
    problem_ = std::move(*problem);
  } else {
    const auto& added = std::get<ArchiveAdded>(result);
    added_.frames += added.frames;
    added_.receptions += added.receptions;
    committedReceptions_ += static_cast<std::int64_t>(pending_.size());
    if (committed_) committed_(committedReceptions_);
  }
  pending_.clear();
  bytes_.clear();
}

}  // namespace morvik
