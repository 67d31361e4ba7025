// The preview's picture: small pictures made here (BMP, PNG, JPEG), cut into 192-byte fragments
// with some left out, and bad files, through the picture builder. What has arrived shows as the
// source; what a missing byte spoils is hatched; what cannot be shown says why.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "downloads/fragment_frame.h"
#include "downloads/image_plan.h"
#include "downloads/spoiled_region.h"
#include "gui/picture_view.h"
#include "gui/preview_image.h"
#include "support/bmp_builder.h"

namespace morvik::gui::testing {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 96;
// In a list of missing fragments, whatever the size of the encoded file: its middle fragment,
// every fragment from the middle one on, its last fragment.
constexpr int kMiddleFragment = -1;
constexpr int kSecondHalf = -2;
constexpr int kLastFragment = -3;
constexpr int kEveryOtherFragment = -4;  // 1, 3, 5, ...

// A picture without a pixel of the hatching's colours (no grey at all), with a little grain so
// that a PNG of it takes a few fragments.
QImage Source() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto hash =
          (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
      const int grain = static_cast<int>(hash * 2654435761u >> 30);
      image.setPixel(x, y, qRgb(40 + 3 * x + grain, 20 + 2 * y + grain, 250 - 2 * x - y + grain));
    }
  }
  return image;
}

std::vector<std::uint8_t> Encoded(const QImage& image, const char* format, int quality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
  return {data.begin(), data.end()};
}

// The byte ranges of the missing fragments of a file of size bytes, adjacent ones joined.
std::vector<ByteRange> FragmentGaps(const std::vector<int>& missing, std::int64_t size) {
  std::vector<ByteRange> gaps;
  for (const int n : missing) {
    EXPECT_LT(n * kFragmentBytes, size) << "the fixture has no fragment " << n;
    const ByteRange gap{n * kFragmentBytes, std::min<std::int64_t>((n + 1) * kFragmentBytes, size)};
    if (!gaps.empty() && gaps.back().end == gap.first)
      gaps.back().end = gap.end;
    else
      gaps.push_back(gap);
  }
  return gaps;
}

std::vector<int> MissingFragments(const std::vector<int>& listed, std::int64_t size) {
  const auto count = static_cast<int>((size + kFragmentBytes - 1) / kFragmentBytes);
  std::vector<int> fragments;
  for (const int n : listed) {
    if (n == kSecondHalf) {
      for (int m = count / 2; m < count; ++m) fragments.push_back(m);
    } else if (n == kEveryOtherFragment) {
      for (int m = 1; m < count; m += 2) fragments.push_back(m);
    } else {
      fragments.push_back(n == kMiddleFragment ? count / 2 : n == kLastFragment ? count - 1 : n);
    }
  }
  return fragments;
}

// As a received file holds them: zeros where nothing arrived.
std::vector<std::uint8_t> Received(std::vector<std::uint8_t> bytes,
                                   const std::vector<ByteRange>& gaps) {
  for (const ByteRange& gap : gaps) {
    std::fill(
        bytes.begin() + gap.first,
        bytes.begin() + std::min<std::int64_t>(gap.end, static_cast<std::int64_t>(bytes.size())),
        0);
  }
  return bytes;
}

bool Hatched(QRgb pixel) {
  return pixel == kHatchBackground.rgb() || pixel == kHatchLines.rgb();
}

int ChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The pixels of an uncompressed BMP of 24, 8, 4 or 1 bits a pixel that the gaps spoil, as (x, y):
// those whose bytes a gap holds, and those whose palette entry's colour it holds.
std::set<std::pair<int, int>> SpoiledBmpPixels(const std::vector<std::uint8_t>& bmp,
                                               const std::vector<ByteRange>& gaps) {
  const auto inGap = [&gaps](std::int64_t first, std::int64_t count) {
    return std::any_of(gaps.begin(), gaps.end(), [&](const ByteRange& gap) {
      return first < gap.end && first + count > gap.first;
    });
  };
  std::uint32_t dataOffset = 0;
  std::uint32_t infoSize = 0;
  std::uint16_t bits = 0;
  std::memcpy(&dataOffset, bmp.data() + 10, 4);
  std::memcpy(&infoSize, bmp.data() + 14, 4);
  std::memcpy(&bits, bmp.data() + 28, 2);
  const std::int64_t stride = (kWidth * bits + 31) / 32 * 4;
  const std::int64_t palette = 14 + infoSize;
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Rows are stored bottom up; a byte holds its leftmost pixel in its highest bits.
      const std::int64_t first = dataOffset + (kHeight - 1 - y) * stride + x * bits / 8;
      const bool colourMissing =
          bits <= 8 &&
          inGap(palette + 4 * (bmp[static_cast<std::size_t>(first)] >> (8 - bits - x * bits % 8) &
                               ((1 << bits) - 1)),
                3);
      if (inGap(first, std::max(bits / 8, 1)) || colourMissing) pixels.insert({x, y});
    }
  }
  return pixels;
}

enum class Spoils {
  kNothing,
  // Exactly the pixels of the missing bytes (a gap's bytes are contiguous in an uncompressed BMP).
  kExactPixels,
  // Every pixel of the missing bytes, in the rows that hold one (the pixels of a missing colour
  // are scattered over the picture).
  kTheirRows,
  kRowsToTheBottom,
};

struct ArrivedCase {
  const char* name;
  const char* format;
  int quality;
  std::vector<int> missing;
  Spoils spoils;
  int tolerance;         // per colour channel, for a lossy format
  bool palette = false;  // the picture in 256 colours: a BMP of 8 bits a pixel
  int bits = 0;          // a BMP of 1 or 4 bits a pixel, of the grain's colours
};

std::vector<std::uint8_t> FileOf(const ArrivedCase& c) {
  if (c.bits > 0) {
    return morvik::testing::IndexedBmp(kWidth, kHeight, c.bits, [](int x, int y) {
      return static_cast<int>(
          (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) *
              2654435761u >>
          27);
    });
  }
  const QImage source = c.palette ? Source().convertToFormat(QImage::Format_Indexed8) : Source();
  return Encoded(source, c.format, c.quality);
}

class PictureAsArrived : public ::testing::TestWithParam<ArrivedCase> {};

TEST_P(PictureAsArrived, ShowsTheSourceWhereItArrivedAndHatchesWhatTheGapsSpoil) {
  const ArrivedCase& c = GetParam();
  const std::vector<std::uint8_t> file = FileOf(c);
  const QImage source = c.bits > 0  ? QImage::fromData(file.data(), static_cast<int>(file.size()))
                        : c.palette ? Source().convertToFormat(QImage::Format_Indexed8)
                                    : Source();
  const auto size = static_cast<std::int64_t>(file.size());
  ASSERT_GT(size, 4 * kFragmentBytes);
  if (c.palette) {
    ASSERT_EQ(file[28], 8) << "not a BMP of 8 bits a pixel";
  }
  const std::vector<ByteRange> gaps = FragmentGaps(MissingFragments(c.missing, size), size);
  const bool exact = c.spoils == Spoils::kExactPixels || c.spoils == Spoils::kTheirRows;
  const ImagePlan plan{kWidth, kHeight, exact, ""};

  const PreviewImage picture = BuildPreviewImage(Received(file, gaps), gaps, c.format, plan);

  ASSERT_EQ(picture.image.size(), source.size()) << picture.note.toStdString();
  EXPECT_FALSE(picture.note.isEmpty());
  EXPECT_LE(static_cast<std::size_t>(picture.spoiled.rectCount()), kMostSpoiledRects);
  const std::set<std::pair<int, int>> inGaps = SpoiledBmpPixels(file, gaps);
  std::set<int> rowsOfGaps;
  for (const auto& [x, y] : inGaps) rowsOfGaps.insert(y);
  std::optional<int> firstHatchedRow;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const QRgb shown = picture.image.pixel(x, y);
      const bool hatched = Hatched(shown);
      EXPECT_EQ(picture.spoiled.contains(QPoint(x, y)), hatched) << x << "," << y;
      if (hatched && !firstHatchedRow) firstHatchedRow = y;
      switch (c.spoils) {
        case Spoils::kNothing:
          EXPECT_FALSE(hatched) << x << "," << y;
          break;
        case Spoils::kExactPixels:
          EXPECT_EQ(hatched, inGaps.contains({x, y})) << x << "," << y;
          break;
        case Spoils::kTheirRows:
          if (inGaps.contains({x, y})) {
            EXPECT_TRUE(hatched) << x << "," << y;
          }
          if (hatched) {
            EXPECT_TRUE(rowsOfGaps.contains(y)) << x << "," << y;
          }
          break;
        case Spoils::kRowsToTheBottom:
          // From the first hatched pixel on, everything is hatched.
          if (firstHatchedRow) {
            EXPECT_TRUE(hatched) << x << "," << y;
          }
          break;
      }
      if (!hatched) {
        ASSERT_LE(ChannelDifference(shown, source.pixel(x, y)), c.tolerance) << x << "," << y;
      }
    }
  }
  if (c.spoils == Spoils::kRowsToTheBottom) {
    ASSERT_TRUE(firstHatchedRow.has_value());
    EXPECT_GT(*firstHatchedRow, 0) << "nothing before the gap was shown";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PictureAsArrived,
    ::testing::Values(
        ArrivedCase{"BmpComplete", "bmp", -1, {}, Spoils::kNothing, 0},
        // Without fragments 5 and 17, as the sample pass's picture.
        ArrivedCase{"BmpWithoutTwoFragments", "bmp", -1, {5, 17}, Spoils::kExactPixels, 0},
        // A palette's entries of one colour are told apart by their numbers.
        ArrivedCase{"BmpOf256ColoursWithoutTwoFragments",
                    "bmp",
                    -1,
                    {5, 17},
                    Spoils::kExactPixels,
                    0,
                    true},
        // Colours of the palette missing: every pixel of those colours is spoiled.
        ArrivedCase{"BmpWithoutAFragmentOfItsPalette", "bmp", -1, {1}, Spoils::kTheirRows, 0, true},
        // Eight or two pixels a byte: each one of a missing byte is hatched, however its bits
        // happen to decode.
        ArrivedCase{"Bmp1BitWithoutEveryOtherFragment",
                    "bmp",
                    -1,
                    {kEveryOtherFragment},
                    Spoils::kExactPixels,
                    0,
                    false,
                    1},
        ArrivedCase{"Bmp4BitWithoutEveryOtherFragment",
                    "bmp",
                    -1,
                    {kEveryOtherFragment},
                    Spoils::kExactPixels,
                    0,
                    false,
                    4},
        // Still arriving: the bottom-up rows of the second half are the picture's top.
        ArrivedCase{"BmpWithoutItsEnd", "bmp", -1, {kSecondHalf}, Spoils::kExactPixels, 0},
        ArrivedCase{"PngComplete", "png", -1, {}, Spoils::kNothing, 0},
        ArrivedCase{
            "PngWithoutAMiddleFragment", "png", -1, {kMiddleFragment}, Spoils::kRowsToTheBottom, 0},
        ArrivedCase{"PngCutShort", "png", -1, {kSecondHalf}, Spoils::kRowsToTheBottom, 0},
        ArrivedCase{"JpegComplete", "jpeg", 100, {}, Spoils::kNothing, 12},
        ArrivedCase{"JpegWithoutAMiddleFragment",
                    "jpeg",
                    100,
                    {kMiddleFragment},
                    Spoils::kRowsToTheBottom,
                    12},
        ArrivedCase{"JpegCutShort", "jpeg", 100, {kSecondHalf}, Spoils::kRowsToTheBottom, 12},
        // Only its last bytes missing: zeros there decode as quietly as the end of the data, so a
        // single fill of the gap would show the last rows as if they had arrived.
        ArrivedCase{"JpegWithoutItsLastFragment",
                    "jpeg",
                    100,
                    {kLastFragment},
                    Spoils::kRowsToTheBottom,
                    12}),
    [](const ::testing::TestParamInfo<ArrivedCase>& info) { return std::string(info.param.name); });

// Compared pixel by pixel, the two decodes of a 1-bit picture differ in scattered pixels: one
// rectangle for each made hundreds here, millions for 2048 x 2048 pixels, and painting them
// crashed.
TEST(PreviewImage, AOneBitPictureWithoutEveryOtherFragmentIsHatchedInAFewRectsAndPaints) {
  constexpr int kSide = 64;
  std::uint32_t state = 99;
  const std::vector<std::uint8_t> file =
      morvik::testing::IndexedBmp(kSide, kSide, 1, [&state](int, int) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>(state >> 31);
      });
  const auto size = static_cast<std::int64_t>(file.size());
  const std::vector<ByteRange> gaps =
      FragmentGaps(MissingFragments({kEveryOtherFragment}, size), size);
  const std::vector<std::uint8_t> received = Received(file, gaps);
  const ImagePlan plan = PlanImage("bmp", received, gaps);
  ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;

  const PreviewImage picture = BuildPreviewImage(received, gaps, "bmp", plan);

  ASSERT_EQ(picture.image.size(), QSize(kSide, kSide)) << picture.note.toStdString();
  EXPECT_GE(picture.spoiled.rectCount(), 1);
  EXPECT_LE(static_cast<std::size_t>(picture.spoiled.rectCount()), kMostSpoiledRects);
  // Fragment 1 holds rows 16 to 40 from the bottom (8 bytes each after 62 of header and palette).
  const int lowest = kSide - 1 - (192 - 62) / 8;
  EXPECT_TRUE(picture.spoiled.contains(QPoint(kSide - 1, lowest)));
  EXPECT_TRUE(picture.spoiled.contains(QPoint(0, lowest - 10)));
  EXPECT_FALSE(picture.spoiled.contains(QPoint(0, 0)));
  EXPECT_FALSE(picture.spoiled.contains(QPoint(0, kSide - 1)));

  PictureView view;
  view.resize(508, 400);
  view.ShowPicture(picture.image, picture.spoiled);
  const QImage drawn = view.grab().toImage();
  EXPECT_TRUE(
      Hatched(drawn.pixel(view.PictureToView().map(QPointF(20.5, lowest - 10.5)).toPoint())));
}

// A clock that moves on by a second at every look, and counts the looks.
struct TickingClock {
  BuildLimit::Now Now() {
    return [this] {
      ++looks;
      return BuildLimit::Clock::time_point(std::chrono::seconds(looks));
    };
  }
  int looks = 0;
};

struct LimitCase {
  const char* name;
  const char* format;
  int quality;
  std::vector<int> missing;
};

class PreviewImageLimit : public ::testing::TestWithParam<LimitCase> {
 protected:
  void SetUp() override {
    const LimitCase& c = GetParam();
    file = Encoded(Source(), c.format, c.quality);
    const auto size = static_cast<std::int64_t>(file.size());
    gaps = FragmentGaps(MissingFragments(c.missing, size), size);
    file = Received(file, gaps);
    plan = PlanImage(c.format, file, gaps);
    ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
  }
  PreviewImage Build(const BuildLimit& limit) const {
    return BuildPreviewImage(file, gaps, GetParam().format, plan, limit);
  }

  std::vector<std::uint8_t> file;
  std::vector<ByteRange> gaps;
  ImagePlan plan;
};

// Out of time at every look the build takes in turn, while it decodes as well as while it
// compares: no picture cut short, but the note that says why.
TEST_P(PreviewImageLimit, OutOfTimeAtAnyStepItShowsNothingAndSaysSo) {
  TickingClock counted;
  const PreviewImage whole = Build(BuildLimit(std::chrono::hours(1), {}, counted.Now()));
  ASSERT_FALSE(whole.image.isNull()) << whole.note.toStdString();
  const int looks = counted.looks;
  ASSERT_GT(looks, 3) << "the decodes and the comparison look at the limit";
  for (int budget = 0; budget < looks; ++budget) {
    SCOPED_TRACE(budget);
    TickingClock clock;
    const PreviewImage picture = Build(BuildLimit(std::chrono::seconds(budget), {}, clock.Now()));
    EXPECT_EQ(picture.stopped, BuildStop::kOutOfTime);
    EXPECT_TRUE(picture.image.isNull());
    EXPECT_EQ(picture.note, QStringLiteral("the picture cannot be shown: building its preview "
                                           "took longer than %1 s")
                                .arg(budget));
    // The look when it started (second 1), then it stops at the first look once its time is up.
    EXPECT_EQ(clock.looks, std::max(2, budget + 1));
  }
  TickingClock enough;
  const PreviewImage picture = Build(BuildLimit(std::chrono::seconds(looks), {}, enough.Now()));
  EXPECT_EQ(picture.stopped, BuildStop::kNone);
  EXPECT_EQ(picture.image, whole.image);
}

// Cancelled at any look, the build stops there: it never looks again.
TEST_P(PreviewImageLimit, CancelledAtAnyStepItStopsAtOnce) {
  TickingClock counted;
  Build(BuildLimit(std::chrono::hours(1), {}, counted.Now()));
  for (int at = 1; at < counted.looks; ++at) {
    SCOPED_TRACE(at);
    std::stop_source cancel;
    int looks = 0;
    const BuildLimit limit(std::chrono::hours(1), cancel.get_token(), [&] {
      if (++looks == at) cancel.request_stop();
      return BuildLimit::Clock::time_point();
    });
    const PreviewImage picture = Build(limit);
    EXPECT_EQ(picture.stopped, BuildStop::kCancelled);
    EXPECT_TRUE(picture.image.isNull());
    EXPECT_EQ(looks, at);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PreviewImageLimit,
    ::testing::Values(LimitCase{"Bmp", "bmp", -1, {5, 17}},
                      LimitCase{"PngWithoutAMiddleFragment", "png", -1, {kMiddleFragment}},
                      LimitCase{"JpegCutShort", "jpeg", 100, {kSecondHalf}}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(PreviewImage, ARefusingPlanGivesItsTextAndNoPicture) {
  const std::vector<std::uint8_t> file = Encoded(Source(), "bmp");
  const PreviewImage picture =
      BuildPreviewImage(file, {}, "bmp", ImagePlan{60000, 60000, true, "too large to preview"});
  EXPECT_TRUE(picture.image.isNull());
  EXPECT_EQ(picture.note, "too large to preview");
}

TEST(PreviewImage, WhenNothingDecodesTheFrameIsHatchedAndTheFirstMissingFragmentNamed) {
  // A JPEG of which only the first fragment arrived: its tables are missing.
  const std::vector<std::uint8_t> file = Encoded(Source(), "jpeg", 100);
  const auto size = static_cast<std::int64_t>(file.size());
  const std::vector<ByteRange> gaps = {{kFragmentBytes, size}};
  const PreviewImage picture =
      BuildPreviewImage(Received(file, gaps), gaps, "jpeg", ImagePlan{kWidth, kHeight, false, ""});
  ASSERT_EQ(picture.image.size(), QSize(kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      ASSERT_TRUE(Hatched(picture.image.pixel(x, y))) << x << "," << y;
  }
  EXPECT_TRUE(picture.note.contains(QStringLiteral("fragment 1 "))) << picture.note.toStdString();
}

TEST(PreviewImage, ACompletePngWhoseDataBreaksOffIsHatchedWhereTheDecoderStopped) {
  // A damaged byte far into the compressed rows: the checksum fails there.
  std::vector<std::uint8_t> file = Encoded(Source(), "png");
  file[file.size() * 7 / 10] ^= 0x5A;
  const PreviewImage picture =
      BuildPreviewImage(file, {}, "png", ImagePlan{kWidth, kHeight, false, ""});
  ASSERT_EQ(picture.image.size(), QSize(kWidth, kHeight));
  EXPECT_FALSE(Hatched(picture.image.pixel(0, 0)));
  EXPECT_EQ(picture.image.pixel(0, 0), Source().pixel(0, 0));
  EXPECT_TRUE(Hatched(picture.image.pixel(kWidth - 1, kHeight - 1)));
  EXPECT_TRUE(picture.note.contains(QStringLiteral("damaged"))) << picture.note.toStdString();
}

std::vector<std::uint8_t> WithInt32(std::vector<std::uint8_t> bytes, std::size_t at,
                                    std::int32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
  return bytes;
}

struct BadCase {
  const char* name;
  const char* format;
  std::vector<std::uint8_t> bytes;
  std::vector<ByteRange> gaps;
};

// Files no plan should let through, given with a plan that does: the builder's own guards hold.
TEST(PreviewImage, BadFilesNeitherCrashNorDecodeBeyondTheBudgetAndSayWhy) {
  const std::vector<std::uint8_t> bmp = Encoded(Source(), "bmp");
  const std::vector<std::uint8_t> png = Encoded(Source(), "png");
  const std::vector<std::uint8_t> jpeg = Encoded(Source(), "jpeg", 100);
  std::vector<std::uint8_t> noise(3000);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : noise) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  std::vector<std::uint8_t> damagedJpeg = jpeg;
  std::fill(damagedJpeg.begin() + 100, damagedJpeg.begin() + 700, 0x00);
  std::vector<std::uint8_t> pngHeaderOnly(png.begin(), png.begin() + 33);

  const std::vector<BadCase> cases{
      {"bmp of 60000 x 60000", "bmp", WithInt32(WithInt32(bmp, 18, 60000), 22, 60000), {}},
      {"bmp of negative width", "bmp", WithInt32(bmp, 18, -64), {}},
      {"bmp of the least height", "bmp", WithInt32(bmp, 22, INT32_MIN), {}},
      {"bmp of the largest width", "bmp", WithInt32(bmp, 18, INT32_MAX), {}},
      {"bmp cut to its signature", "bmp", {bmp.begin(), bmp.begin() + 10}, {}},
      {"png header alone", "png", pngHeaderOnly, {}},
      {"png of 60000 x 60000",
       "png",
       [&] {
         std::vector<std::uint8_t> big = png;
         const std::uint8_t size[8] = {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60};
         std::copy(std::begin(size), std::end(size), big.begin() + 16);
         return big;
       }(),
       {}},
      {"noise as png", "png", noise, {}},
      {"noise as jpeg", "jpeg", noise, {}},
      {"jpeg with zeros over its tables", "jpeg", damagedJpeg, {}},
      {"nothing at all", "jpeg", {}, {{0, 4000}}},
      // An announcement of 4 GiB of which the first bytes arrived.
      {"png announced as 4 GiB", "png", png, {{static_cast<std::int64_t>(png.size()), 4294967295}}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool exact : {false, true}) {
      const PreviewImage picture =
          BuildPreviewImage(c.bytes, c.gaps, c.format, ImagePlan{kWidth, kHeight, exact, ""});
      EXPECT_FALSE(picture.note.isEmpty());
      EXPECT_LE(static_cast<std::int64_t>(picture.image.width()) * picture.image.height(),
                kPreviewPixelBudget);
    }
  }
}

TEST(PreviewImage, AFormatWithoutAReaderHereSaysSo) {
  // As "webp" is where Qt's image-format plugins are not installed.
  const PreviewImage picture = BuildPreviewImage(std::vector<std::uint8_t>(100, 7), {},
                                                 "morvik-none", ImagePlan{8, 8, false, ""});
  EXPECT_TRUE(picture.image.isNull());
  EXPECT_EQ(picture.note, "no reader for morvik-none pictures here");
}

}  // namespace
}  // namespace morvik::gui::testing
