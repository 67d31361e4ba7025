#include "downloads/fragments_by_file.h"

#include <optional>

#include "downloads/fragment_frame.h"

namespace morvik {

namespace {

constexpr std::size_t kFileIds = 65536;

}  // namespace

// A counting sort: count the frames of each ID, turn the counts into starts, then place every
// position; frames too short to name a file belong to none.
FragmentsByFile::FragmentsByFile(const FragmentStore& store)
    : store_(store), firstOfId_(kFileIds + 1, 0) {
  for (std::size_t i = 0; i < store.Size(); ++i) {
    if (const std::optional<FileId> id = StoredFileId(store.Frame(i))) ++firstOfId_[id->value + 1];
  }
  for (std::size_t id = 1; id <= kFileIds; ++id) firstOfId_[id] += firstOfId_[id - 1];
  positions_.resize(firstOfId_[kFileIds]);
  std::vector<std::size_t> next(firstOfId_.begin(), firstOfId_.end() - 1);
  for (std::size_t i = 0; i < store.Size(); ++i) {
    if (const std::optional<FileId> id = StoredFileId(store.Frame(i)))
      positions_[next[id->value]++] = i;
  }
}

std::span<const std::size_t> FragmentsByFile::Of(FileId id) const {
  const std::size_t first = firstOfId_[id.value];
  return std::span<const std::size_t>(positions_).subspan(first, firstOfId_[id.value + 1u] - first);
}

}  // namespace morvik
