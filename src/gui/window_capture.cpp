/*
 * Renders a widget to a BMP file and turns such a file into an indexed PNG. The two steps share
 * nothing but the bitmap on disk, so SaveBitmap has to succeed before ConvertToPng can read it.
 * The conversion counts the colours, groups them into boxes with one table entry apiece and then
 * writes the pixels as indices. Both steps return an error text, or nullopt on success.
 */
#include "gui/window_capture.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/qt_text.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

constexpr int kMaxColours = 256;

struct ColourUse {
  QRgb colour;
  qint64 uses;
};

int Channel(QRgb colour, int channel) {
  return channel == 0 ? qRed(colour) : (channel == 1 ? qGreen(colour) : qBlue(colour));
}

// A box of the colour cube holding colours[begin, end).
struct ColourBox {
  std::size_t begin;
  std::size_t end;
  int widestChannel = 0;
  int width = 0;
};

// A range of one colour, or an empty one, keeps width 0, which marks the box as not cuttable. On
// equal extents the earlier channel wins, red before green before blue.
ColourBox Measure(const std::vector<ColourUse>& colours, std::size_t begin, std::size_t end) {
  ColourBox box{begin, end};
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255;
    int high = 0;
    for (std::size_t i = begin; i < end; ++i) {
      low = std::min(low, Channel(colours[i].colour, channel));
      high = std::max(high, Channel(colours[i].colour, channel));
    }
    if (high - low > box.width) {
      box.width = high - low;
      box.widestChannel = channel;
    }
  }
  return box;
}

// Median cut: the box of the widest extent is cut at the median of its uses along its widest
// channel, until there are as many boxes as wanted or none can be cut.
std::vector<ColourBox> CutIntoBoxes(std::vector<ColourUse>& colours, int wanted) {
  std::vector<ColourBox> boxes{Measure(colours, 0, colours.size())};
  while (static_cast<int>(boxes.size()) < wanted) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const auto& a, const auto& b) { return a.width < b.width; });
    // The colours are distinct, so width 0 means a single colour; if the widest box has that, no
    // box can be cut further.
    if (widest->width == 0) break;
    // A copy, because *widest is overwritten with the lower half before box.end is needed for the
    // upper one.
    const ColourBox box = *widest;
    const int channel = box.widestChannel;
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.end),
              [channel](const ColourUse& a, const ColourUse& b) {
                return Channel(a.colour, channel) < Channel(b.colour, channel);
              });
    qint64 total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].uses;
    // Both halves keep at least one colour. Uses of 5, 1, 1, 1 (total 8) cut after the first
    // colour, as 5 * 2 already reaches 8; 1, 1, 1, 5 cut after the third, where the bound on cut
    // stops the loop.
    std::size_t cut = box.begin + 1;
    for (qint64 seen = colours[box.begin].uses; cut + 1 < box.end && seen * 2 < total; ++cut)
      seen += colours[cut].uses;
    *widest = Measure(colours, box.begin, cut);
    boxes.push_back(Measure(colours, cut, box.end));
  }
  return boxes;
}

}  // namespace

QImage ToIndexedWithTransparentBackground(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb background = kBackgroundColour.rgb();

  QHash<QRgb, qint64> counts;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // The top byte is forced to opaque so that equal colours share one key and match background,
    // whose alpha is 255.
    for (int x = 0; x < rgb.width(); ++x) ++counts[line[x] | 0xFF000000u];
  }
  counts.remove(background);
  std::vector<ColourUse> colours;
  colours.reserve(static_cast<std::size_t>(counts.size()));
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    colours.push_back({it.key(), it.value()});

  // Entry 0 is the transparent background; every box of colours gets the mean of its colours.
  QVector<QRgb> table{qRgba(qRed(background), qGreen(background), qBlue(background), 0)};
  QHash<QRgb, int> indexOf{{background, 0}};
  if (!colours.empty()) {
    for (const ColourBox& box : CutIntoBoxes(colours, kMaxColours - 1)) {
      double sum[3] = {0, 0, 0};
      qint64 uses = 0;
      for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int channel = 0; channel < 3; ++channel)
          sum[channel] +=
              static_cast<double>(Channel(colours[i].colour, channel)) * colours[i].uses;
        uses += colours[i].uses;
        // The table has not grown yet, so its size is the index the box's mean is about to get: 1
        // for the first box.
        indexOf.insert(colours[i].colour, static_cast<int>(table.size()));
      }
      // Weighted by uses: a channel of 10 used three times and 20 used once gives 50 / 4 = 12.5,
      // rounded to 13. A box of one colour gives that colour back.
      const auto mean = [&](int channel) {
        return static_cast<int>(std::lround(sum[channel] / static_cast<double>(uses)));
      };
      table.append(qRgb(mean(0), mean(1), mean(2)));
    }
  }

  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  indexed.setColorTable(table);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x)
      out[x] = static_cast<uchar>(indexOf.value(line[x] | 0xFF000000u));
  }
  return indexed;
}

std::optional<std::string> WidgetCapture::SaveBitmap(const std::string& path) {
  // A widget that was hidden before must stay hidden, and show() comes before the error returns so
  // that a failed grab still restores it.
  const bool wasVisible = hidden_.isVisible();
  hidden_.hide();
  const QImage picture = clientArea_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (wasVisible) hidden_.show();
  if (picture.isNull()) return std::string("the window could not be captured");
  if (!picture.save(FromCorePath(path), "BMP")) return std::string("the file cannot be written");
  return std::nullopt;
}

std::optional<std::string> WidgetCapture::ConvertToPng(const std::string& bitmapPath,
                                                       const std::string& pngPath) {
  QImageReader reader(FromCorePath(bitmapPath), "BMP");
  const QImage bitmap = reader.read();
  if (bitmap.isNull()) return ToCore(reader.errorString());
  if (!ToIndexedWithTransparentBackground(bitmap).save(FromCorePath(pngPath), "PNG"))
    return std::string("the file cannot be written");
  return std::nullopt;
}

}  // namespace morvik::gui
