// Any received file: the input is an announced size (4 bytes), a mask of missing fragments (16
// bytes, one bit for each of the first 128) and the file's content. The content is stored as
// fragment frames, taken in two steps, and the preview decides what the file is, plans its picture
// in every format and makes its text and hex views.
#include <algorithm>
#include <array>

#include "downloads/file_kind.h"
#include "downloads/image_plan.h"
#include "downloads/preview_text.h"
#include "downloads/received_file.h"
#include "support/frame_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvik;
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
    if (plan.refusal.empty() && plan.width * plan.height > kPreviewPixelBudget) __builtin_trap();
  }
  for (const char* format : {"utf-8", "latin-1"}) TextPreview(file.Bytes(), file.Gaps(), format);
  HexPreview(file.Bytes(), file.Gaps(), file.AnnouncedSize());
  if (file.BytesPresent() + file.BytesMissing() != file.AnnouncedSize()) __builtin_trap();
  return 0;
}
