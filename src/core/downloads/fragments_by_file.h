// The FragmentStore grouped by file ID: the positions of each file's frames, in store order. Made
// once per command, so that reassembling every announced file reads the store once, not once per
// file.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "downloads/file_id.h"
#include "downloads/fragment_store.h"

namespace morvik {

class FragmentsByFile {
 public:
  // The store must outlive the index and stay as it is.
  explicit FragmentsByFile(const FragmentStore& store);

  const FragmentStore& Store() const { return store_; }
  // The positions in the store of the frames of a file ID, ascending.
  std::span<const std::size_t> Of(FileId id) const;

 private:
  const FragmentStore& store_;
  std::vector<std::size_t>
      firstOfId_;  // per file ID, where its positions begin; one more at the end
  std::vector<std::size_t> positions_;
};

}  // namespace morvik
