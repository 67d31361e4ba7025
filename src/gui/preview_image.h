// A received picture as far as it can be shown: decoded with Qt, what a missing byte may have
// spoiled hatched instead of shown (a few rectangles, see SpoiledRegion), and a line that says
// what was done. Made from the bytes and their gaps alone, so it runs on any thread and is tried
// without a window; it gives up when its limit says so.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gui/build_limit.h"
#include "view/preview_source.h"

class QPainter;

namespace morvik::gui {

inline const QColor kHatchBackground(200, 200, 200);
inline const QColor kHatchLines(100, 100, 100);

struct PreviewImage {
  QImage image;     // the spoiled pixels hatched; null: nothing to show but the note
  QRegion spoiled;  // in the image's pixels, at most kMostSpoiledRects rectangles
  QString note;     // the size and what is hatched, or why nothing is shown
  // Why the build gave up (then there is no image; out of time, the note says so).
  BuildStop stopped = BuildStop::kNone;
};

// Grey with dark diagonal lines over region, in the painter's device pixels.
void PaintHatching(QPainter& painter, const QRegion& region);

// "the picture cannot be shown: building its preview took longer than 10 s"
QString OutOfTimeNote(std::chrono::seconds budget);

// The picture of a file of the given format ("bmp", "png", "jpeg", "gif", "webp") whose bytes
// the gaps lack (gaps may reach beyond the bytes). A refusing plan gives its refusal as the note
// and no image.
PreviewImage BuildPreviewImage(std::span<const std::uint8_t> bytes,
                               const std::vector<ByteRange>& gaps, std::string_view format,
                               const ImagePlan& plan, const BuildLimit& limit = BuildLimit());

}  // namespace morvik::gui
