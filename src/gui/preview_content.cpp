#include "gui/preview_content.h"

#include "downloads/image_plan.h"
#include "downloads/preview_text.h"

namespace morvik::gui {

PreviewRequest RequestOf(const PreviewView& preview) {
  PreviewRequest request;
  request.fileId = preview.fileId;
  request.changes = preview.changes;
  if (preview.file == nullptr) return request;
  request.kind = preview.kind;
  request.format = preview.format;
  request.size = preview.file->AnnouncedSize();
  const std::span<const std::uint8_t> bytes = preview.file->Bytes();
  request.bytes.assign(bytes.begin(), bytes.end());
  request.gaps = preview.file->Gaps();
  return request;
}

PreviewContent BuildPreviewContent(const PreviewRequest& request) {
  PreviewContent content;
  content.fileId = request.fileId;
  content.changes = request.changes;
  content.kind = request.kind;
  switch (request.kind) {
    case PreviewKind::kImage:
      content.picture = BuildPreviewImage(request.bytes, request.gaps, request.format,
                                          PlanImage(request.format, request.bytes, request.gaps));
      break;
    case PreviewKind::kText:
      content.pieces = LayOutPieces(TextPreview(request.bytes, request.gaps, request.format));
      break;
    case PreviewKind::kBinary:
      content.pieces = LayOutPieces(HexPreview(request.bytes, request.gaps, request.size));
      break;
    case PreviewKind::kNone:
      break;
  }
  return content;
}

}  // namespace morvik::gui
