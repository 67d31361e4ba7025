// What a build of the preview gives for each kind of file, from the copies a snapshot holds: the
// picture, or the text and hex views with their gaps where the missing bytes were.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

#include "gui/preview_content.h"

namespace morvik::gui::testing {
namespace {

// Builds preview content from snapshots made in memory and checks the text, hex or picture that
// comes out. The helper zeroes the bytes of each gap and records the same ranges, so the builder
// can tell missing bytes from real zeros only by the gap list. Gaps are half-open and must lie
// within the bytes, because the fill is not clamped. The size is that of the whole file, gaps
// included.
PreviewSnapshot Snapshot(PreviewKind kind, const char* format, std::vector<std::uint8_t> bytes,
                         std::vector<ByteRange> gaps) {
  PreviewSnapshot snapshot;
  snapshot.fileId = "0C01";
  snapshot.revision = 7;
  snapshot.kind = kind;
  snapshot.format = format;
  snapshot.size = static_cast<std::int64_t>(bytes.size());
  for (const ByteRange& gap : gaps) {
    std::fill(bytes.begin() + gap.first, bytes.begin() + gap.end, 0);
  }
  snapshot.bytes = std::move(bytes);
  snapshot.gaps = std::move(gaps);
  return snapshot;
}

// The start and length count characters of the shown text, not bytes of the file; i must be below
// the number of missing pieces.
QString MissingText(const ShownPieces& pieces, std::size_t i) {
  return pieces.text.mid(pieces.missing[i].start, pieces.missing[i].length);
}

TEST(PreviewContent, TextAndHexKeepTheirGapsWhereTheMissingBytesWere) {
  std::string log;
  // Gives 750 bytes, ten lines of 18 and thirty of 19, so the gap from 192 to 384 has text on both
  // sides.
  for (int i = 0; i < 40; ++i) log += "pass " + std::to_string(i) + ": 12 frames\n";
  std::vector<std::uint8_t> binary(600);
  // The cast keeps the low byte; the first three values, 0, 7 and 14, are the 00 07 0E expected in
  // the hex view.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);

  const PreviewContent text = BuildPreviewContent(
      Snapshot(PreviewKind::kText, "utf-8", {log.begin(), log.end()}, {{192, 384}}));
  EXPECT_EQ(text.fileId, "0C01");
  EXPECT_EQ(text.revision, 7u);
  ASSERT_EQ(text.pieces.missing.size(), 1u);
  // The label names the last missing byte, so the half-open range 192 to 384 reads 192-383.
  EXPECT_TRUE(MissingText(text.pieces, 0).contains(QStringLiteral("192-383")))
      << MissingText(text.pieces, 0).toStdString();
  EXPECT_TRUE(text.pieces.text.startsWith(QStringLiteral("pass 0: 12 frames")));

  const PreviewContent hex =
      BuildPreviewContent(Snapshot(PreviewKind::kBinary, "", binary, {{192, 384}}));
  // Without this the loop below would pass with no gap shown at all; the number of pieces is left
  // open.
  ASSERT_FALSE(hex.pieces.missing.empty());
  for (std::size_t i = 0; i < hex.pieces.missing.size(); ++i)
    EXPECT_TRUE(MissingText(hex.pieces, i).contains(QStringLiteral("--"))) << i;
  EXPECT_TRUE(hex.pieces.text.startsWith(QStringLiteral("00000000  00 07 0E")))
      << hex.pieces.text.left(40).toStdString();
  EXPECT_TRUE(hex.picture.image.isNull());
}

TEST(PreviewContent, APictureIsPlannedAndDecodedFromTheCopies) {
  QImage image(32, 16, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 230));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "bmp");
  const PreviewContent content =
      BuildPreviewContent(Snapshot(PreviewKind::kImage, "bmp", {data.begin(), data.end()}, {}));
  // The snapshot carries no width or height, so the size must come from the BMP's bytes. Stops
  // here on a null image, before the pixel is read.
  ASSERT_EQ(content.picture.image.size(), QSize(32, 16)) << content.picture.note.toStdString();
  EXPECT_EQ(content.picture.image.pixel(5, 5), qRgb(10, 120, 230));
  EXPECT_TRUE(content.picture.spoiled.isEmpty());
  EXPECT_TRUE(content.pieces.text.isEmpty());
}

TEST(PreviewContent, APictureComesScaledForItsViewAndACancelledBuildWithNothing) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 230));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "bmp");
  const PreviewSnapshot snapshot =
      Snapshot(PreviewKind::kImage, "bmp", {data.begin(), data.end()}, {});

  // 100 x 50 pixels of room inside the view's border.
  const PreviewContent fitted = BuildPreviewContent(snapshot, BuildLimit(), {QSize(108, 108), 1.0});
  EXPECT_FALSE(fitted.cancelled);
  ASSERT_EQ(fitted.fittedPicture.size(), QSize(100, 50));
  EXPECT_EQ(fitted.fittedPicture.pixel(50, 25), qRgb(10, 120, 230));

  std::stop_source cancel;
  cancel.request_stop();
  const PreviewContent cancelled = BuildPreviewContent(
      snapshot, BuildLimit(std::chrono::seconds(kPreviewBuildSeconds), cancel.get_token()),
      {QSize(108, 108), 1.0});
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_TRUE(cancelled.picture.image.isNull());
  EXPECT_TRUE(cancelled.fittedPicture.isNull());
}

}  // namespace
}  // namespace morvik::gui::testing
