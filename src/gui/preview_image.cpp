#include "gui/preview_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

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
  return WithinPixelBudget(plan.width, plan.height) ? plan.width * plan.height
                                                    : kPreviewPixelBudget;
}

// Rows compared between two looks at the limit: a few milliseconds of work at most.
constexpr int kRowsBetweenChecks = 32;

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

// What the gap bytes of the second decode hold (the first one's are zero).
enum class GapFill {
  // Bytes of neither 0x00 nor 0xFF, so that every gap byte differs from the zeros and no noise
  // byte starts a JPEG marker (which would end the decode as a run of zeros may, making both
  // decodes alike).
  kNoise,
  // Every bit set: in an uncompressed picture every pixel of a gap byte then differs from the
  // zeros, however few bits a pixel has, so that the differing pixels are exactly the gap's.
  kAllBits,
};

QByteArray Filled(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& gaps,
                  std::int64_t length, std::optional<GapFill> fill) {
  QByteArray data(static_cast<qsizetype>(length), '\0');
  const std::size_t held = std::min(bytes.size(), static_cast<std::size_t>(length));
  if (held > 0) std::memcpy(data.data(), bytes.data(), held);
  if (!fill) return data;
  std::uint32_t state = 0x9E3779B9u;
  for (const ByteRange& gap : gaps) {
    const std::int64_t first = std::max<std::int64_t>(gap.first, 0);
    const std::int64_t end = std::min(gap.end, length);
    if (first >= end) continue;
    if (*fill == GapFill::kAllBits) {
      std::memset(data.data() + first, 0xFF, static_cast<std::size_t>(end - first));
      continue;
    }
    for (std::int64_t i = first; i < end; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      data[static_cast<qsizetype>(i)] = static_cast<char>(1 + state % 254);
    }
  }
  return data;
}

// The bytes for a decoder, which reads nothing more once the build is to stop: the decoder then
// ends as at the end of its data, soon, however large or slow its picture.
class LimitedBuffer final : public QBuffer {
 public:
  explicit LimitedBuffer(const BuildLimit& limit) : limit_(limit) {}

 protected:
  qint64 readData(char* data, qint64 length) override {
    if (limit_.Reached() != BuildStop::kNone) return -1;
    return QBuffer::readData(data, length);
  }

 private:
  const BuildLimit& limit_;
};

// Decodes into a picture filled beforehand (all bits clear or all set), which Qt's readers fill in
// place when its size and pixel format are theirs: pixels the decoder never reached keep the
// fill. Null when not even the size can be read, it is over the budget, or a decoder that put
// its picture elsewhere did not finish it.
QImage Decode(const QByteArray& data, const QByteArray& format, bool bitsSet,
              const BuildLimit& limit) {
  LimitedBuffer buffer(limit);
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  const QSize size = reader.size();
  if (size.isEmpty() || !WithinPixelBudget(size.width(), size.height())) return {};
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

// One picture decoded twice: the gaps zero and a dark fill, the gaps filled and a light fill.
struct TwoDecodes {
  QImage asIs;
  QImage noisy;
};

// None when the picture does not decode, or the build is to stop.
std::optional<TwoDecodes> DecodeTwice(std::span<const std::uint8_t> bytes,
                                      const std::vector<ByteRange>& gaps, std::int64_t length,
                                      const QByteArray& format, GapFill fill,
                                      const BuildLimit& limit) {
  TwoDecodes decodes{Decode(Filled(bytes, gaps, length, std::nullopt), format, false, limit), {}};
  if (decodes.asIs.isNull() || limit.Reached() != BuildStop::kNone) return std::nullopt;
  decodes.noisy = Decode(Filled(bytes, gaps, length, fill), format, true, limit);
  if (decodes.noisy.isNull() || decodes.noisy.size() != decodes.asIs.size() ||
      limit.Reached() != BuildStop::kNone) {
    return std::nullopt;
  }
  return decodes;
}

using Columns = std::pair<int, int>;  // first, end

std::optional<Columns> Joined(std::optional<Columns> a, std::optional<Columns> b) {
  if (!a) return b;
  if (!b) return a;
  return Columns{std::min(a->first, b->first), std::max(a->second, b->second)};
}

// Where two rows of pixels of size bytes each differ: from the first to the last differing byte.
std::optional<Columns> DifferingBytes(const uchar* a, const uchar* b, int pixels, int size) {
  const uchar* end = a + static_cast<std::ptrdiff_t>(pixels) * size;
  const auto first = std::mismatch(a, end, b).first;
  if (first == end) return std::nullopt;
  const auto last =
      std::mismatch(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                    std::make_reverse_iterator(b + (end - a)))
          .first;
  const auto firstByte = static_cast<int>(first - a);
  const auto lastByte = static_cast<int>(last.base() - a) - 1;
  return Columns{firstByte / size, lastByte / size + 1};
}

// Compares the two decodes row by row: by the stored values where both have one pixel format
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

  // From the first to the last pixel of row y where the decodes differ; none where they agree.
  // Bytes are compared, so a row costs its bytes, not a call per pixel.
  std::optional<Columns> DifferingColumns(int y) const {
    std::optional<Columns> columns;
    if (!asIsColours_.isNull()) {
      columns =
          DifferingBytes(asIsColours_.constScanLine(y), noisyColours_.constScanLine(y), Width(), 4);
    }
    if (!sameFormat_) return columns;
    if (rawBytes_ > 0) {
      return Joined(columns, DifferingBytes(asIs_.constScanLine(y), noisy_.constScanLine(y),
                                            Width(), rawBytes_));
    }
    return Joined(columns, DifferingIndices(y));
  }

 private:
  bool IndexDiffers(int x, int y) const {
    return asIs_.pixelIndex(x, y) != noisy_.pixelIndex(x, y);
  }

  // Pixels smaller than a byte: the whole bytes compared, then the pixels of the first and the
  // last differing byte and those of a last byte the row fills only in part.
  std::optional<Columns> DifferingIndices(int y) const {
    const int perByte = 8 / asIs_.depth();
    const int wholeBytes = Width() / perByte;
    const std::optional<Columns> bytes =
        DifferingBytes(asIs_.constScanLine(y), noisy_.constScanLine(y), wholeBytes, 1);
    std::optional<int> first;
    std::optional<int> last;
    if (bytes) {
      for (int x = bytes->first * perByte; !first && x < (bytes->first + 1) * perByte; ++x)
        if (IndexDiffers(x, y)) first = x;
      for (int x = bytes->second * perByte - 1; !last && x >= (bytes->second - 1) * perByte; --x)
        if (IndexDiffers(x, y)) last = x;
    }
    for (int x = wholeBytes * perByte; x < Width(); ++x) {
      if (!IndexDiffers(x, y)) continue;
      if (!first) first = x;
      last = x;
    }
    if (!first || !last) return std::nullopt;
    return Columns{*first, *last + 1};
  }

  QImage asIs_;
  QImage noisy_;
  bool sameFormat_;
  int rawBytes_;        // bytes a pixel; 0: pixels smaller than a byte, compared by index
  QImage asIsColours_;  // ARGB32, only where the stored values alone do not decide
  QImage noisyColours_;
};

QRegion RegionOf(const std::vector<PixelRect>& rects) {
  std::vector<QRect> qtRects;
  qtRects.reserve(rects.size());
  for (const PixelRect& rect : rects) {
    qtRects.emplace_back(static_cast<int>(rect.x), static_cast<int>(rect.y),
                         static_cast<int>(rect.width), static_cast<int>(rect.height));
  }
  // Top to bottom and no two in a row: the banded order QRegion keeps.
  QRegion region;
  region.setRects(qtRects.data(), static_cast<int>(qtRects.size()));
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

PreviewImage Stopped(const BuildLimit& limit) {
  const BuildStop stop = limit.Reached();
  return {{}, {}, stop == BuildStop::kOutOfTime ? OutOfTimeNote(limit.Budget()) : QString(), stop};
}

// The decodes shown: with exactPixels what differs hatched, row by row, otherwise everything
// from the first differing row down.
PreviewImage Shown(const TwoDecodes& decodes, bool exactPixels, bool incomplete,
                   const BuildLimit& limit) {
  const PixelComparison pixels(decodes);
  const QString size = SizeText(pixels.Width(), pixels.Height());
  SpoiledRegion spoiled(pixels.Width(), pixels.Height());
  std::optional<int> firstRow;
  for (int y = 0; y < pixels.Height(); ++y) {
    if (y % kRowsBetweenChecks == 0 && limit.Reached() != BuildStop::kNone) return Stopped(limit);
    const std::optional<Columns> columns = pixels.DifferingColumns(y);
    if (!columns) continue;
    if (!firstRow) firstRow = y;
    if (!exactPixels) break;
    spoiled.Add({columns->first, y, columns->second - columns->first, 1});
  }
  if (!firstRow) {
    return {pixels.Shown(),
            {},
            incomplete ? size + QStringLiteral("; the missing bytes spoil no pixel") : size};
  }
  if (exactPixels) {
    return Hatched(pixels.Shown(), RegionOf(spoiled.Rects()),
                   size + QStringLiteral("; hatched: the pixels of the missing bytes"));
  }
  spoiled.AddRowsFrom(*firstRow);
  return Hatched(pixels.Shown(), RegionOf(spoiled.Rects()),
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
  if (!WithinPixelBudget(plan.width, plan.height)) return {{}, {}, note};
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

QString OutOfTimeNote(std::chrono::seconds budget) {
  return QStringLiteral("the picture cannot be shown: building its preview took longer than %1 s")
      .arg(budget.count());
}

PreviewImage BuildPreviewImage(std::span<const std::uint8_t> bytes,
                               const std::vector<ByteRange>& gaps, std::string_view format,
                               const ImagePlan& plan, const BuildLimit& limit) {
  if (limit.Reached() != BuildStop::kNone) return Stopped(limit);
  if (!plan.refusal.empty()) return {{}, {}, FromCore(plan.refusal)};
  const QByteArray qtFormat(format.data(), static_cast<qsizetype>(format.size()));
  if (!QImageReader::supportedImageFormats().contains(qtFormat)) {
    return {{}, {}, QStringLiteral("no reader for %1 pictures here").arg(FromCore(format))};
  }
  const std::int64_t length = DecodedLength(bytes, gaps, plan);
  const GapFill fill = plan.exactPixels ? GapFill::kAllBits : GapFill::kNoise;
  if (const auto decodes = DecodeTwice(bytes, gaps, length, qtFormat, fill, limit))
    return Shown(*decodes, plan.exactPixels, !gaps.empty(), limit);
  if (limit.Reached() != BuildStop::kNone) return Stopped(limit);
  if (!gaps.empty()) {
    // What the bytes before the first gap give on their own, as a picture cut short there.
    const std::vector<ByteRange> cut{{gaps.front().first, std::max(length, gaps.back().end)}};
    if (const auto decodes = DecodeTwice(bytes, cut, length, qtFormat, GapFill::kNoise, limit))
      return Shown(*decodes, false, true, limit);
    if (limit.Reached() != BuildStop::kNone) return Stopped(limit);
  }
  return Frame(plan, gaps);
}

}  // namespace morvik::gui
