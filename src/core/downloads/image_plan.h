// Whether and how the preview decodes a received picture: its size from its header, refused above
// a pixel budget or when the header is missing or absurd, and whether a gap spoils only the pixels
// of its own bytes (uncompressed pictures) or everything decoded after it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/received_file.h"

namespace morvik {

// 4096 x 4096: four bytes a pixel, at most 64 MiB for a decoded picture.
inline constexpr std::int64_t kPreviewPixelBudget = 4096 * 4096;
// How long building the preview of a picture may take: one within the pixel budget takes well
// under a second; a build that runs longer gives up and says so.
inline constexpr int kPreviewBuildSeconds = 10;
// A progressive JPEG's every scan goes over the whole picture: a few are usual (about ten), many
// make even a small file slow to decode.
inline constexpr std::int64_t kPreviewJpegScans = 100;

struct ImagePlan {
  std::int64_t width = 0;
  std::int64_t height = 0;
  // A gap spoils exactly the pixels its bytes hold (an uncompressed BMP); otherwise it spoils
  // what is decoded after it.
  bool exactPixels = false;
  // Why the picture is not decoded; empty: it is.
  std::string refusal;
};

// Whether a picture of width x height pixels (as a header gives them, so of any size) is within
// the pixel budget; computed so that no header's numbers overflow.
bool WithinPixelBudget(std::int64_t width, std::int64_t height);

// The plan for a picture of the given format ("bmp", "png", "jpeg", "gif", "webp").
ImagePlan PlanImage(std::string_view format, std::span<const std::uint8_t> bytes,
                    const std::vector<ByteRange>& gaps);

}  // namespace morvik
