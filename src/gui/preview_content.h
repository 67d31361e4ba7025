// What the preview pane shows of the chosen file, made away from the window's thread: the request
// holds copies of what the window model gave (the model's file may change meanwhile), and the
// content is the picture or the laid-out text it leads to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "downloads/file_kind.h"
#include "downloads/received_file.h"
#include "gui/preview_image.h"
#include "gui/shown_pieces.h"
#include "view/window_model.h"

namespace morvik::gui {

struct PreviewRequest {
  std::string fileId;
  std::uint64_t changes = 0;  // of the preview the copies were taken from
  PreviewKind kind = PreviewKind::kNone;
  std::string format;
  std::int64_t size = 0;  // announced
  std::vector<std::uint8_t> bytes;
  std::vector<ByteRange> gaps;
};

struct PreviewContent {
  std::string fileId;
  std::uint64_t changes = 0;
  PreviewKind kind = PreviewKind::kNone;
  PreviewImage picture;  // kImage
  ShownPieces pieces;    // kText and kBinary
};

// The preview's file copied; an empty request while no file is chosen.
PreviewRequest RequestOf(const PreviewView& preview);

PreviewContent BuildPreviewContent(const PreviewRequest& request);

}  // namespace morvik::gui
