// What the preview pane shows of the chosen file, made away from the window's thread from a
// snapshot of the preview's source (the session goes on changing the file meanwhile): the picture,
// already scaled to fit the view it is for, or the laid-out text it leads to.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>

#include "gui/build_limit.h"
#include "gui/preview_image.h"
#include "gui/shown_pieces.h"
#include "view/preview_source.h"

namespace morvik::gui {

// The view a picture is built for; empty: none.
struct PictureFit {
  QSize view;
  qreal pixelRatio = 1.0;
};

struct PreviewContent {
  std::string fileId;
  std::uint64_t revision = 0;  // of the source the snapshot was taken from
  PreviewKind kind = PreviewKind::kNone;
  PreviewImage picture;  // kImage
  // The picture scaled to fit the view it was built for, where that shrinks it; null otherwise.
  QImage fittedPicture;
  ShownPieces pieces;  // kText and kBinary
  // Given up for a newer build before it was done: nothing to show.
  bool cancelled = false;
};

PreviewContent BuildPreviewContent(const PreviewSnapshot& snapshot,
                                   const BuildLimit& limit = BuildLimit(),
                                   const PictureFit& fit = {});

}  // namespace morvik::gui
