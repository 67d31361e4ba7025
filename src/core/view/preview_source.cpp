/*
 * Serves the previewed file in two ways: as fragment cells read from the live file on request, and
 * as a snapshot that owns its data. PreviewPieces and PreviewImagePlan work on a snapshot alone,
 * so they need no access to the file.
 */
#include "view/preview_source.h"

#include <algorithm>

#include "downloads/check_lists.h"
#include "downloads/fragment_frame.h"
#include "view/downloads_view.h"

namespace morvik {

std::int64_t PreviewSource::Count() const {
  const auto& file = preview_.File();
  if (!file) return 0;
  const std::int64_t fragments = file->FragmentCount();
  // The extra cell appears only past the bound: exactly kFirstUnnumberedFragment fragments get no
  // extra cell, and ten more still add just one.
  return std::min(fragments, kFirstUnnumberedFragment) +
         (fragments > kFirstUnnumberedFragment ? 1 : 0);
}

FragmentCell PreviewSource::Row(std::int64_t index) const {
  const auto& file = preview_.File();
  if (!file) return {};
  // Checked first, so the file is asked only about fragments below the bound.
  if (index >= kFirstUnnumberedFragment) return {false, true, UnnumberedFragmentsTipText()};
  const bool present = file->FragmentPresent(index);
  return {present, false, FragmentTipText(index, present, file->AnnouncedSize())};
}

PreviewSnapshot PreviewSource::Snapshot() const {
  PreviewSnapshot snapshot;
  // Set even when no file is chosen, so an empty snapshot can be matched to its source too.
  snapshot.revision = Revision();
  const auto& file = preview_.File();
  if (!file) return snapshot;
  snapshot.fileId = FileIdText(file->Id());
  snapshot.kind = preview_.Kind().kind;
  snapshot.format = preview_.Kind().format;
  snapshot.size = file->AnnouncedSize();
  const std::span<const std::uint8_t> bytes = file->Bytes();
  // The span only views the file's own bytes, hence the copy.
  snapshot.bytes.assign(bytes.begin(), bytes.end());
  snapshot.gaps = file->Gaps();
  return snapshot;
}

std::int64_t FragmentOfByte(std::int64_t byte) {
  // Whole division: with 192 bytes to a fragment, byte 191 falls in fragment 0 and byte 192 in
  // fragment 1.
  return byte / kFragmentBytes;
}

std::vector<PreviewPiece> PreviewPieces(const PreviewSnapshot& snapshot) {
  if (snapshot.kind == PreviewKind::kText)
    return TextPreview(snapshot.bytes, snapshot.gaps, snapshot.format);
  return HexPreview(snapshot.bytes, snapshot.gaps, snapshot.size);
}

ImagePlan PreviewImagePlan(const PreviewSnapshot& snapshot) {
  return PlanImage(snapshot.format, snapshot.bytes, snapshot.gaps);
}

}  // namespace morvik
