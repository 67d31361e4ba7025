// ArchiveImport: receptions gathered into batches, each added to the archive in one
// transaction, so that a long import keeps what it committed when it is cut short. The bytes
// and names are copied: what hands them over may reuse its buffers at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/archive.h"

namespace morvik {

inline constexpr std::size_t kImportBatchReceptions = 50'000;

class ArchiveImport {
 public:
  explicit ArchiveImport(Archive& archive, std::size_t batchReceptions = kImportBatchReceptions);
  ~ArchiveImport();
  ArchiveImport(const ArchiveImport&) = delete;
  ArchiveImport& operator=(const ArchiveImport&) = delete;

  // Taken into the batch, which is added when full; after the archive failed, nothing more is.
  void Take(std::span<const std::uint8_t> ax25, std::string_view station, ReceptionTime time,
            std::string_view source);
  // Adds what is pending; with completes, the file is recorded as imported in the same
  // transaction.
  void Finish(const ContentDigest* completes = nullptr, std::string_view path = {});

  const ArchiveAdded& Added() const { return added_; }
  // The first failure of the archive; what was committed before it stays.
  const std::optional<ArchiveProblem>& Problem() const { return problem_; }
  // Receptions committed so far, after every commit.
  void OnCommit(std::function<void(std::int64_t)> committed) { committed_ = std::move(committed); }

 private:
  struct Pending {
    std::size_t offset = 0;
    std::size_t length = 0;
    ReceptionTime time;
    std::uint32_t station = 0;
    std::uint32_t source = 0;
  };

  // The index of a name in names_; last remembers the name asked for last in its place.
  std::uint32_t NameIndex(std::string_view name, std::uint32_t& last);
  std::uint32_t LookUpName(std::string_view name);
  void Commit(const ContentDigest* completes, std::string_view path);

  Archive& archive_;
  std::size_t batchReceptions_;
  std::vector<std::uint8_t> bytes_;
  std::vector<Pending> pending_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> nameIndex_;
  std::uint32_t lastStation_ = UINT32_MAX;
  std::uint32_t lastSource_ = UINT32_MAX;
  ArchiveAdded added_;
  std::int64_t committedReceptions_ = 0;
  std::optional<ArchiveProblem> problem_;
  std::function<void(std::int64_t)> committed_;
};

}  // namespace morvik
