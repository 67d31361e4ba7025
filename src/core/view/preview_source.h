// The file of the catalogue entry chosen for preview, as the window's preview pane reads it: one
// cell per fragment, and copies of the file from which a picture or a text is built away from the
// window's thread (the session goes on changing the file meanwhile), with the picture's plan and
// budgets and the region of it that the missing bytes spoil.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "downloads/file_kind.h"
#include "downloads/file_preview.h"
#include "downloads/image_plan.h"
#include "downloads/preview_text.h"
#include "downloads/received_file.h"
#include "downloads/spoiled_region.h"
#include "view/row_source.h"

namespace morvik {

struct FragmentCell {
  bool present = false;
  // Stands for every fragment from kFirstUnnumberedFragment on: their numbers cannot arrive.
  bool unnumbered = false;
  std::string tip;  // "fragment 5, bytes 960-1151, missing"
  friend bool operator==(const FragmentCell&, const FragmentCell&) = default;
};

struct PreviewSnapshot {
  std::string fileId;          // empty: no entry chosen
  std::uint64_t revision = 0;  // of the source it was taken from
  PreviewKind kind = PreviewKind::kNone;
  std::string format;
  std::int64_t size = 0;  // announced
  std::vector<std::uint8_t> bytes;
  std::vector<ByteRange> gaps;
};

// Rows: the fragments below kFirstUnnumberedFragment, then one cell for all the others when the
// announced size reaches them; none while no entry is chosen.
class PreviewSource final : public RowSource<FragmentCell> {
 public:
  explicit PreviewSource(const FilePreview& preview) : preview_(preview) {}

  std::int64_t Count() const override;
  FragmentCell Row(std::int64_t index) const override;

  PreviewSnapshot Snapshot() const;

 private:
  const FilePreview& preview_;
};

// The fragment a byte of a file arrives in.
std::int64_t FragmentOfByte(std::int64_t byte);

// A snapshot of a text or of anything else as the pieces of its text or hex view, the missing ones
// marked.
std::vector<PreviewPiece> PreviewPieces(const PreviewSnapshot& snapshot);
// A snapshot of a picture: what its bytes allow to be decoded.
ImagePlan PreviewImagePlan(const PreviewSnapshot& snapshot);

}  // namespace morvik
