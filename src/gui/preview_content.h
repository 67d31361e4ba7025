// What the preview pane shows of the chosen file, made away from the window's thread from a
// snapshot of the preview's source (the session goes on changing the file meanwhile): the picture
// or the laid-out text it leads to.
#pragma once

#include <cstdint>
#include <string>

#include "gui/preview_image.h"
#include "gui/shown_pieces.h"
#include "view/preview_source.h"

namespace morvik::gui {

struct PreviewContent {
  std::string fileId;
  std::uint64_t revision = 0;  // of the source the snapshot was taken from
  PreviewKind kind = PreviewKind::kNone;
  PreviewImage picture;  // kImage
  ShownPieces pieces;    // kText and kBinary
};

PreviewContent BuildPreviewContent(const PreviewSnapshot& snapshot);

}  // namespace morvik::gui
