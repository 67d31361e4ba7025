#include "gui/preview_content.h"

#include "gui/picture_view.h"

namespace morvik::gui {

PreviewContent BuildPreviewContent(const PreviewSnapshot& snapshot, const BuildLimit& limit,
                                   const PictureFit& fit) {
  PreviewContent content;
  content.fileId = snapshot.fileId;
  content.revision = snapshot.revision;
  content.kind = snapshot.kind;
  if (limit.Reached() == BuildStop::kCancelled) {
    content.cancelled = true;
    return content;
  }
  switch (snapshot.kind) {
    case PreviewKind::kImage:
      content.picture = BuildPreviewImage(snapshot.bytes, snapshot.gaps, snapshot.format,
                                          PreviewImagePlan(snapshot), limit);
      content.cancelled = limit.Reached() == BuildStop::kCancelled;
      if (!content.cancelled && !content.picture.image.isNull() && !fit.view.isEmpty()) {
        content.fittedPicture =
            PictureView::Fitted(content.picture.image, fit.view, fit.pixelRatio);
      }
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
