/*
 * Decodes a picture or lays out pieces according to the snapshot's kind, and copies file ID,
 * revision and kind into the result so that its receiver can tell whether it still fits the file.
 */
#include "gui/preview_content.h"

namespace morvik::gui {

PreviewContent BuildPreviewContent(const PreviewSnapshot& snapshot) {
  PreviewContent content;
  content.fileId = snapshot.fileId;
  content.revision = snapshot.revision;
  content.kind = snapshot.kind;
  switch (snapshot.kind) {
    case PreviewKind::kImage:
      content.picture = BuildPreviewImage(snapshot.bytes, snapshot.gaps, snapshot.format,
                                          PreviewImagePlan(snapshot));
      break;
    case PreviewKind::kText:
    case PreviewKind::kBinary:
      content.pieces = LayOutPieces(PreviewPieces(snapshot));
      break;
    case PreviewKind::kNone:
      break;
  }
  return content;
}

}  // namespace morvik::gui
