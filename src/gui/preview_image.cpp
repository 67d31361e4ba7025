#include "gui/preview_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>

#include "gui/qt_text.h"

namespace morvik::gui {

namespace {

// Qt's own limit for one decode, in MiB: four bytes a pixel of the pixel budget, as a second guard
// behind the plan.
constexpr int kAllocationLimitMegabytes =
    static_cast<int>(kPreviewPixelBudget * 4 / (1024 * 1024)) + 1;
// What a picture file may hold besides its pixels (headers, colour tables, metadata).
constexpr std::int64_t kHeaderAllowance = 64 * 1024;

std::int64_t PlannedPixels(const ImagePlan& plan) {
  if (plan.width <= 0 || plan.height <= 0) return 0;
  if (plan.width > kPreviewPixelBudget || plan.height > kPreviewPixelBudget)
    return kPreviewPixelBudget;
  return std::min(plan.width * plan.height, kPreviewPixelBudget);
}

// How many bytes a decode gets: the bytes at hand, and where a gap reaches beyond them, filled up
// to the gap's end as far as an uncompressed picture of the planned size could need. A decoder
// that runs out of bytes leaves pixels as they were, which the two decodes could not tell apart.
std::int64_t DecodedLength(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& gaps,
                           const ImagePlan& plan) {
  const auto held = static_cast<std::int64_t>(bytes.size());
  if (gaps.empty()) return held;
  const std::int64_t limit = PlannedPixels(plan) * 4 + kHeaderAllowance;
  return std::max(held, std::min(gaps.back().end, limit));
}

// The bytes with every gap byte zero, or noise: bytes of neither 0x00 nor 0xFF, so that every gap
// byte differs between the two and no noise byte starts a JPEG marker (which would end the
// decode as a run of zeros may, making both decodes alike).
QByteArray Filled(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& gaps,
                  std::int64_t length, bool noise) {
  QByteArray data(static_cast<qsizetype>(length), '\0');
  const std::size_t held = std::min(bytes.size(), static_cast<std::size_t>(length));
  if (held > 0) std::memcpy(data.data(), bytes.data(), held);
  std::uint32_t state = 0x9E3779B9u;
  for (const ByteRange& gap : gaps) {
    for (std::int64_t i = std::max<std::int64_t>(gap.first, 0); i < std::min(gap.end, length);
         ++i) {
      char fill = 0;
      if (noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        fill = static_cast<char>(1 + state % 254);
      }
      data[static_cast<qsizetype>(i)] = fill;
    }
  }
  return data;
}

// Decodes into a picture filled beforehand (all bits clear or all set), which Qt's readers fill in
// place when its size and pixel format are theirs: pixels the decoder never reached keep the
// fill. Null when not even the size can be read, it is over the budget, or a decoder that put
// its picture elsewhere did not finish it.
QImage Decode(const QByteArray& data, const QByteArray& format, bool bitsSet) {
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  const QSize size = reader.size();
  if (size.isEmpty() ||
      static_cast<std::int64_t>(size.width()) * size.height() > kPreviewPixelBudget) {
    return {};
  }
  QImage::Format pixelFormat = reader.imageFormat();
  if (pixelFormat == QImage::Format_Invalid) pixelFormat = QImage::Format_ARGB32;
  QImage image(size, pixelFormat);
  if (image.isNull()) return {};
  image.fill(bitsSet ? ~0u : 0u);
  const uchar* prefilled = image.constBits();
  const bool finished = reader.read(&image);
  if (image.isNull() || image.size() != size) return {};
  if (image.constBits() != prefilled && !finished) return {};
  return image;
}

// One picture decoded twice: the gaps zero and a dark fill, the gaps noise and a light fill.
struct TwoDecodes {
  QImage asIs;
  QImage noisy;
};

std::optional<TwoDecodes> DecodeTwice(std::span<const std::uint8_t> bytes,
                                      const std::vector<ByteRange>& gaps, std::int64_t length,
                                      const QByteArray& format) {
  TwoDecodes decodes{Decode(Filled(bytes, gaps, length, false), format, false), {}};
  if (decodes.asIs.isNull()) return std::nullopt;
  decodes.noisy = Decode(Filled(bytes, gaps, length, true), format, true);
  if (decodes.noisy.isNull() || decodes.noisy.size() != decodes.asIs.size()) return std::nullopt;
  return decodes;
}

// Compares the two decodes pixel by pixel: by the stored values where both have one pixel format
// (so that two palette entries of one colour still tell a gap apart), by colour as well where the
// formats or the colour tables differ.
class PixelComparison {
 public:
  explicit PixelComparison(const TwoDecodes& decodes)
      : asIs_(decodes.asIs),
        noisy_(decodes.noisy),
        sameFormat_(asIs_.format() == noisy_.format()),
        rawBytes_(sameFormat_ && asIs_.depth() >= 8 ? asIs_.depth() / 8 : 0) {
    if (!sameFormat_ || asIs_.colorTable() != noisy_.colorTable()) {
      asIsColours_ = asIs_.convertToFormat(QImage::Format_ARGB32);
      noisyColours_ = noisy_.convertToFormat(QImage::Format_ARGB32);
    }
  }

  // The picture decoded from the bytes as they are, in a format a painter draws on.
  QImage Shown() const {
    if (!asIsColours_.isNull()) return asIsColours_;
    switch (asIs_.format()) {
      case QImage::Format_RGB32:
      case QImage::Format_ARGB32:
      case QImage::Format_ARGB32_Premultiplied:
        return asIs_;
      default:
        return asIs_.convertToFormat(QImage::Format_ARGB32);
    }
  }
  int Width() const { return asIs_.width(); }
  int Height() const { return asIs_.height(); }

  bool RowDiffers(int y) const {
    const auto width = static_cast<std::size_t>(Width());
    if (!asIsColours_.isNull() &&
        std::memcmp(asIsColours_.constScanLine(y), noisyColours_.constScanLine(y), width * 4) != 0)
      return true;
    if (!sameFormat_) return false;
    if (rawBytes_ > 0) {
      return std::memcmp(asIs_.constScanLine(y), noisy_.constScanLine(y),
                         width * static_cast<std::size_t>(rawBytes_)) != 0;
    }
    for (int x = 0; x < Width(); ++x) {
      if (asIs_.pixelIndex(x, y) != noisy_.pixelIndex(x, y)) return true;
    }
    return false;
  }

  bool PixelDiffers(int x, int y) const {
    if (!asIsColours_.isNull() && asIsColours_.pixel(x, y) != noisyColours_.pixel(x, y))
      return true;
    if (!sameFormat_) return false;
    if (rawBytes_ == 0) return asIs_.pixelIndex(x, y) != noisy_.pixelIndex(x, y);
    const std::size_t offset = static_cast<std::size_t>(x) * static_cast<std::size_t>(rawBytes_);
    return std::memcmp(asIs_.constScanLine(y) + offset, noisy_.constScanLine(y) + offset,
                       static_cast<std::size_t>(rawBytes_)) != 0;
  }

 private:
  QImage asIs_;
  QImage noisy_;
  bool sameFormat_;
  int rawBytes_;        // bytes a pixel; 0: pixels smaller than a byte, compared by index
  QImage asIsColours_;  // ARGB32, only where the stored values alone do not decide
  QImage noisyColours_;
};

std::optional<int> FirstDifferingRow(const PixelComparison& pixels) {
  for (int y = 0; y < pixels.Height(); ++y) {
    if (pixels.RowDiffers(y)) return y;
  }
  return std::nullopt;
}

// The differing pixels as runs per row; rows of the same runs make one band, as QRegion keeps
// them.
QRegion DifferingPixels(const PixelComparison& pixels) {
  std::vector<QRect> rects;
  std::vector<QRect> previous;  // the runs of the row above, when it had the same
  for (int y = 0; y < pixels.Height(); ++y) {
    std::vector<QRect> runs;
    if (pixels.RowDiffers(y)) {
      for (int x = 0; x < pixels.Width();) {
        if (!pixels.PixelDiffers(x, y)) {
          ++x;
          continue;
        }
        const int first = x;
        while (x < pixels.Width() && pixels.PixelDiffers(x, y)) ++x;
        runs.emplace_back(first, y, x - first, 1);
      }
    }
    const bool sameRuns =
        !runs.empty() && runs.size() == previous.size() &&
        std::equal(runs.begin(), runs.end(), previous.begin(), [](const QRect& a, const QRect& b) {
          return a.left() == b.left() && a.width() == b.width();
        });
    if (sameRuns) {
      for (auto it = rects.end() - static_cast<std::ptrdiff_t>(runs.size()); it != rects.end();
           ++it) {
        it->setHeight(it->height() + 1);
      }
    } else {
      rects.insert(rects.end(), runs.begin(), runs.end());
      previous = std::move(runs);
    }
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

QString SizeText(int width, int height) {
  return QStringLiteral("%1 x %2 pixels").arg(width).arg(height);
}

PreviewImage Hatched(QImage image, QRegion spoiled, QString note) {
  if (!spoiled.isEmpty()) {
    QPainter painter(&image);
    PaintHatching(painter, spoiled);
  }
  return {std::move(image), std::move(spoiled), std::move(note)};
}

// The decodes shown: with exactPixels the differing pixels hatched, otherwise everything from the
// first differing row down.
PreviewImage Shown(const TwoDecodes& decodes, bool exactPixels, bool incomplete) {
  const PixelComparison pixels(decodes);
  const QString size = SizeText(pixels.Width(), pixels.Height());
  const std::optional<int> firstRow = FirstDifferingRow(pixels);
  if (!firstRow) {
    return {pixels.Shown(),
            {},
            incomplete ? size + QStringLiteral("; the missing bytes spoil no pixel") : size};
  }
  if (exactPixels) {
    return Hatched(pixels.Shown(), DifferingPixels(pixels),
                   size + QStringLiteral("; hatched: the pixels of the missing bytes"));
  }
  const QRect below(0, *firstRow, pixels.Width(), pixels.Height() - *firstRow);
  return Hatched(pixels.Shown(), below,
                 size + (incomplete ? QStringLiteral("; hatched from row %1: decoded after a "
                                                     "missing byte")
                                    : QStringLiteral("; hatched from row %1: the data ends or "
                                                     "is damaged there"))
                            .arg(*firstRow));
}

// The planned frame, wholly hatched: nothing of the picture decodes.
PreviewImage Frame(const ImagePlan& plan, const std::vector<ByteRange>& gaps) {
  const QString note = gaps.empty()
                           ? QStringLiteral("the picture does not decode")
                           : QStringLiteral(
                                 "nothing of the picture decodes yet: fragment %1 is the first "
                                 "missing")
                                 .arg(FragmentOfByte(gaps.front().first));
  const bool fits = plan.width > 0 && plan.height > 0 && plan.width <= kPreviewPixelBudget &&
                    plan.height <= kPreviewPixelBudget &&
                    plan.width * plan.height <= kPreviewPixelBudget;
  if (!fits) return {{}, {}, note};
  QImage frame(static_cast<int>(plan.width), static_cast<int>(plan.height), QImage::Format_ARGB32);
  if (frame.isNull()) return {{}, {}, note};
  const QRegion whole(frame.rect());
  return Hatched(std::move(frame), whole, note);
}

}  // namespace

void PaintHatching(QPainter& painter, const QRegion& region) {
  if (region.isEmpty()) return;
  painter.save();
  painter.setClipRegion(region, Qt::IntersectClip);
  const QRect bounds = region.boundingRect();
  painter.fillRect(bounds, kHatchBackground);
  painter.fillRect(bounds, QBrush(kHatchLines, Qt::BDiagPattern));
  painter.restore();
}

PreviewImage BuildPreviewImage(std::span<const std::uint8_t> bytes,
                               const std::vector<ByteRange>& gaps, std::string_view format,
                               const ImagePlan& plan) {
  if (!plan.refusal.empty()) return {{}, {}, FromCore(plan.refusal)};
  const QByteArray qtFormat(format.data(), static_cast<qsizetype>(format.size()));
  if (!QImageReader::supportedImageFormats().contains(qtFormat)) {
    return {{}, {}, QStringLiteral("no reader for %1 pictures here").arg(FromCore(format))};
  }
  const std::int64_t length = DecodedLength(bytes, gaps, plan);
  if (const auto decodes = DecodeTwice(bytes, gaps, length, qtFormat))
    return Shown(*decodes, plan.exactPixels, !gaps.empty());
  if (!gaps.empty()) {
    // What the bytes before the first gap give on their own, as a picture cut short there.
    const std::vector<ByteRange> cut{{gaps.front().first, std::max(length, gaps.back().end)}};
    if (const auto decodes = DecodeTwice(bytes, cut, length, qtFormat))
      return Shown(*decodes, false, true);
  }
  return Frame(plan, gaps);
}

}  // namespace morvik::gui
