// Any received file: the input is an announced size (4 bytes), a mask of missing fragments (16
// bytes, one bit for each of the first 128) and the file's content. The content is stored as
// fragment frames, taken in two steps, and the preview decides what the file is, plans its picture
// in every format, finds the region a picture's gaps spoil (for an uncompressed BMP the rows its
// gap bytes fill, as the window's comparison of two decodes finds them) and makes its text and hex
// views. Every input returns within the time a preview's build may take.
#include <algorithm>
#include <array>
#include <chrono>

#include "downloads/file_kind.h"
#include "downloads/image_plan.h"
#include "downloads/preview_text.h"
#include "downloads/received_file.h"
#include "downloads/spoiled_region.h"
#include "support/frame_builder.h"

namespace {

using namespace morvik;

std::int64_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int length) {
  std::int64_t value = 0;
  for (int i = length - 1; i >= 0; --i)
    value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The pixels of a gap in the rows of an uncompressed BMP: the end of its first row, whole rows,
// the start of its last row; rows stored bottom up unless the height is negative.
std::vector<PixelRect> BmpGapPixels(std::span<const std::uint8_t> bytes, const ImagePlan& plan,
                                    const ByteRange& gap) {
  const std::int64_t infoSize = Little(bytes, 14, 4);
  const std::int64_t offset = Little(bytes, 10, 4);
  const std::int64_t bits = Little(bytes, infoSize == 12 ? 24 : 28, 2);
  const bool topDown = infoSize != 12 && Little(bytes, 22, 4) >= 0x80000000;
  const std::int64_t stride = (plan.width * bits + 31) / 32 * 4;
  if (bits == 0) return {};
  const std::int64_t first = std::max(gap.first, offset) - offset;
  const std::int64_t end = std::min(gap.end, offset + stride * plan.height) - offset;
  if (first >= end) return {};
  const std::int64_t firstRow = first / stride;
  const std::int64_t lastRow = (end - 1) / stride;
  const std::int64_t firstX = first % stride * 8 / bits;
  const std::int64_t endX = std::min(plan.width, ((end - 1) % stride * 8 + 8 + bits - 1) / bits);
  std::vector<PixelRect> rows;
  if (firstRow == lastRow) {
    rows.push_back({firstX, firstRow, endX - firstX, 1});
  } else {
    rows.push_back({firstX, firstRow, plan.width - firstX, 1});
    if (lastRow > firstRow + 1)
      rows.push_back({0, firstRow + 1, plan.width, lastRow - firstRow - 1});
    rows.push_back({0, lastRow, endX, 1});
  }
  if (!topDown) {
    for (PixelRect& rect : rows) rect.y = plan.height - rect.y - rect.height;
  }
  return rows;
}

// What the region promises: at most the bound, within the picture, top to bottom without a shared
// row, and over every pixel added.
void CheckRegion(const SpoiledRegion& region, const std::vector<PixelRect>& added,
                 const ImagePlan& plan) {
  const std::vector<PixelRect> rects = region.Rects();
  if (rects.size() > kMostSpoiledRects) __builtin_trap();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const PixelRect& r = rects[i];
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > plan.width ||
        r.y + r.height > plan.height)
      __builtin_trap();
    if (i > 0 && rects[i - 1].y + rects[i - 1].height > r.y) __builtin_trap();
  }
  for (PixelRect rect : added) {
    rect.width = std::min(rect.width, plan.width - rect.x);
    if (rect.width <= 0 || rect.height <= 0) continue;
    std::int64_t rows = 0;
    for (const PixelRect& r : rects) {
      if (r.x <= rect.x && r.x + r.width >= rect.x + rect.width)
        rows += std::max<std::int64_t>(
            0, std::min(r.y + r.height, rect.y + rect.height) - std::max(r.y, rect.y));
    }
    if (rows != rect.height) __builtin_trap();
  }
}

void SpoiledRegionOf(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& gaps,
                     const ImagePlan& plan) {
  SpoiledRegion region(plan.width, plan.height);
  std::vector<PixelRect> added;
  for (const ByteRange& gap : gaps) {
    if (plan.exactPixels) {
      for (const PixelRect& rect : BmpGapPixels(bytes, plan, gap)) {
        region.Add(rect);
        added.push_back(rect);
      }
    } else {
      // Everything decoded after the gap, from about where its bytes would be.
      const auto size = static_cast<std::int64_t>(bytes.size()) + 1;
      const std::int64_t row = std::min(gap.first, size) * plan.height / size;
      region.AddRowsFrom(row);
      added.push_back({0, row, plan.width, plan.height - row});
      break;
    }
  }
  CheckRegion(region, added, plan);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto started = std::chrono::steady_clock::now();
  constexpr std::size_t kHead = 4 + 16;
  if (size < kHead) return 0;
  const std::uint32_t announced = static_cast<std::uint32_t>(data[0]) | data[1] << 8 |
                                  data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  const std::uint8_t* mask = data + 4;
  const std::span<const std::uint8_t> content(data + kHead, size - kHead);

  FragmentStore store;
  constexpr std::uint16_t kId = 0x0A1F;
  const std::size_t fragments = std::min<std::size_t>((content.size() + 191) / 192, 1000);
  for (std::size_t n = 0; n < fragments; ++n) {
    if (n < 128 && (mask[n / 8] >> (n % 8) & 1)) continue;
    const auto piece =
        content.subspan(n * 192, std::min<std::size_t>(192, content.size() - n * 192));
    store.Append(testing::FragmentFrame(kId, static_cast<int>(n), {piece.begin(), piece.end()}));
    if (n == fragments / 2) store.Append(testing::FragmentFrame(kId, 0, {}));
  }
  ReceivedFile file(FileId{kId}, announced);
  FragmentStore firstHalf;
  for (std::size_t i = 0; i < store.Size() / 2; ++i) firstHalf.Append(store.Frame(i));
  file.Take(firstHalf);
  file.Take(store);

  KindOfFile(file.Bytes(), file.Gaps());
  for (const char* format : {"bmp", "png", "jpeg", "gif", "webp"}) {
    const ImagePlan plan = PlanImage(format, file.Bytes(), file.Gaps());
    if (!plan.refusal.empty()) continue;
    if (!WithinPixelBudget(plan.width, plan.height)) __builtin_trap();
    SpoiledRegionOf(file.Bytes(), file.Gaps(), plan);
  }
  for (const char* format : {"utf-8", "latin-1"}) TextPreview(file.Bytes(), file.Gaps(), format);
  HexPreview(file.Bytes(), file.Gaps(), file.AnnouncedSize());
  if (file.BytesPresent() + file.BytesMissing() != file.AnnouncedSize()) __builtin_trap();
  if (std::chrono::steady_clock::now() - started > std::chrono::seconds(kPreviewBuildSeconds))
    __builtin_trap();
  return 0;
}
