// The preview of a downloaded file: building it (away from the window's thread: decoding the
// picture twice and comparing, or the text or hex view laid out) and showing what was built (on
// the window's thread, which must not be held for long), for the sample pass's picture (a 64 x 40
// BMP of 7734 bytes without fragments 5 and 17), a 640 x 480 PNG cut short, the largest picture
// the pixel budget lets through, a 1-bit BMP of 1024 x 1024 without every other fragment (whose
// two decodes differ in scattered pixels), and 192 KB of text without line ends and of binary
// data; and repainting the picture view with a complete 1-bit BMP of 2048 x 2048, once the picture
// is shown and when it has just arrived. Runs on the offscreen platform, so no display is needed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/picture_view.h"
#include "gui/preview_content.h"
#include "gui/preview_pane.h"
#include "gui/window_style.h"
#include "support/bmp_builder.h"

namespace {

using morvik::ByteRange;
using morvik::PreviewKind;
using morvik::PreviewSnapshot;
using morvik::gui::BuildPreviewContent;
using morvik::gui::PreviewContent;
using morvik::gui::PreviewPane;

constexpr std::int64_t kFragment = 192;
constexpr std::int64_t kLargestFile = 1000 * kFragment;

std::vector<std::uint8_t> Encoded(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, x ^ y));
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return {data.begin(), data.end()};
}

PreviewSnapshot Snapshot(PreviewKind kind, const char* format, std::vector<std::uint8_t> bytes,
                         std::vector<ByteRange> gaps) {
  PreviewSnapshot snapshot;
  snapshot.fileId = "0A1F";
  snapshot.revision = 1;
  snapshot.kind = kind;
  snapshot.format = format;
  snapshot.size = static_cast<std::int64_t>(bytes.size());
  for (const ByteRange& gap : gaps) {
    for (std::int64_t i = gap.first; i < gap.end; ++i) bytes[static_cast<std::size_t>(i)] = 0;
  }
  snapshot.bytes = std::move(bytes);
  snapshot.gaps = std::move(gaps);
  return snapshot;
}

PreviewSnapshot SamplePicture() {
  return Snapshot(PreviewKind::kImage, "bmp", Encoded(64, 40, "bmp"),
                  {{5 * kFragment, 6 * kFragment}, {17 * kFragment, 18 * kFragment}});
}

PreviewSnapshot PngCutShort() {
  std::vector<std::uint8_t> png = Encoded(640, 480, "png");
  const auto size = static_cast<std::int64_t>(png.size());
  return Snapshot(PreviewKind::kImage, "png", std::move(png),
                  {{size / 2 / kFragment * kFragment, size}});
}

// The most the budget lets through: 4096 x 4096 pixels, small as a PNG when all of one colour,
// the second half missing.
PreviewSnapshot LargestPng() {
  QImage image(4096, 4096, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 160));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  const auto size = static_cast<std::int64_t>(data.size());
  return Snapshot(PreviewKind::kImage, "png", {data.begin(), data.end()},
                  {{size / 2 / kFragment * kFragment, size}});
}

std::vector<std::uint8_t> OneBitBmp(int side) {
  std::uint32_t state = 17;
  return morvik::testing::IndexedBmp(side, side, 1, [&state](int, int) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>(state >> 31);
  });
}

PreviewSnapshot OneBitWithoutEveryOtherFragment() {
  std::vector<std::uint8_t> bmp = OneBitBmp(1024);
  const auto size = static_cast<std::int64_t>(bmp.size());
  std::vector<ByteRange> gaps;
  for (std::int64_t first = kFragment; first < size; first += 2 * kFragment)
    gaps.push_back({first, std::min(first + kFragment, size)});
  return Snapshot(PreviewKind::kImage, "bmp", std::move(bmp), std::move(gaps));
}

PreviewSnapshot OneBitComplete() {
  return Snapshot(PreviewKind::kImage, "bmp", OneBitBmp(2048), {});
}

PreviewSnapshot LongText() {
  std::vector<std::uint8_t> text(kLargestFile, 'm');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = ' ';
  return Snapshot(PreviewKind::kText, "utf-8", std::move(text), {{96 * kFragment, 97 * kFragment}});
}

PreviewSnapshot Binary() {
  std::vector<std::uint8_t> bytes(kLargestFile);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return Snapshot(PreviewKind::kBinary, "", std::move(bytes), {{96 * kFragment, 97 * kFragment}});
}

void Build(benchmark::State& state, PreviewSnapshot (*make)()) {
  const PreviewSnapshot snapshot = make();
  for (auto _ : state) benchmark::DoNotOptimize(BuildPreviewContent(snapshot));
}

// The window's share of a text or hex build: the core's pieces laid out for the text view.
void LayOut(benchmark::State& state, PreviewSnapshot (*make)()) {
  const std::vector<morvik::PreviewPiece> pieces = morvik::PreviewPieces(make());
  qsizetype shown = 0;
  for (auto _ : state) shown = morvik::gui::LayOutPieces(pieces).text.size();
  state.counters["characters"] = static_cast<double>(shown);
}

// What the window's thread does with a finished build, up to the pane drawn.
void Show(benchmark::State& state, PreviewSnapshot (*make)()) {
  const PreviewContent content = BuildPreviewContent(make());
  PreviewPane pane;
  pane.resize(512, 436);
  for (auto _ : state) {
    pane.ShowContent(content);
    benchmark::DoNotOptimize(pane.grab());
  }
}

// The picture view of the pane's size on the window's thread: a repaint of the picture shown, and
// the first paint of a picture just built for it.
constexpr QSize kPictureView(512, 330);

void Repaint(benchmark::State& state, PreviewSnapshot (*make)()) {
  const PreviewContent content =
      BuildPreviewContent(make(), morvik::gui::BuildLimit(), {kPictureView, 1.0});
  morvik::gui::PictureView view;
  view.resize(kPictureView);
  view.ShowPicture(content.picture.image, content.picture.spoiled, content.fittedPicture);
  QImage screen(kPictureView, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) view.render(&screen);
}

void FirstPaint(benchmark::State& state, PreviewSnapshot (*make)()) {
  const PreviewContent content =
      BuildPreviewContent(make(), morvik::gui::BuildLimit(), {kPictureView, 1.0});
  morvik::gui::PictureView view;
  view.resize(kPictureView);
  QImage screen(kPictureView, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.ShowPicture(content.picture.image, content.picture.spoiled, content.fittedPicture);
    view.render(&screen);
  }
}

BENCHMARK_CAPTURE(Build, SamplePictureBmp, SamplePicture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, Png640x480CutShort, PngCutShort)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, Png4096x4096HalfMissing, LargestPng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, Bmp1Bit1024WithoutEveryOtherFragment, OneBitWithoutEveryOtherFragment)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, Text192KbWithoutLineEnds, LongText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, Hex192Kb, Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayOut, Text192KbWithoutLineEnds, LongText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayOut, Hex192Kb, Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, SamplePictureBmp, SamplePicture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, Png640x480CutShort, PngCutShort)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, Text192KbWithoutLineEnds, LongText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, Hex192Kb, Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, Bmp1Bit2048Complete, OneBitComplete)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, Bmp1Bit1024WithoutEveryOtherFragment, OneBitWithoutEveryOtherFragment)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstPaint, Bmp1Bit2048Complete, OneBitComplete)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, Bmp1Bit2048Complete, OneBitComplete)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  morvik::gui::ApplyWindowStyle(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
