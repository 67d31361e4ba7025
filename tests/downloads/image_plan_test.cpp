// The preview's plan for a picture: its size from the header, and the pictures it refuses.
#include "downloads/image_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

// Overwrites length bytes at offset at, lowest byte first. The string must already reach at +
// length, because nothing here makes it grow. With 400 and length 2 it writes 90 01.
void PutLittle(std::string& bytes, std::size_t at, std::uint32_t value, int length = 4) {
  // Shifting by 8 * i keeps the shift below 32 as long as length is at most 4, the width of value.
  for (int i = 0; i < length; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The same as PutLittle but highest byte first, as PNG and JPEG store their numbers. For 320 with
// length 2 the shifts are 8 and 0, which gives 01 40.
void PutBig(std::string& bytes, std::size_t at, std::uint32_t value, int length = 4) {
  for (int i = 0; i < length; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * (length - 1 - i)));
}

// Builds the 54 header bytes of a BMP and no pixels, so a case that expects a size shows that the
// plan needs nothing after the header.
std::string Bmp(std::int32_t width, std::int32_t height, std::uint32_t compression = 0) {
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittle(bytes, 14, 40);
  PutLittle(bytes, 18, static_cast<std::uint32_t>(width));
  // The cast keeps the bits of a negative height: -40 is stored as D8 FF FF FF, which a reader
  // must take as signed again to see a top-down picture.
  PutLittle(bytes, 22, static_cast<std::uint32_t>(height));
  // Bits per pixel is a two-byte field. Writing four bytes here would run into the compression
  // field at offset 30.
  PutLittle(bytes, 28, 24, 2);
  PutLittle(bytes, 30, compression);
  return bytes;
}

std::string Png(std::uint32_t width, std::uint32_t height) {
  // The eight signature bytes, a four-byte chunk length and "IHDR" put the chunk's data at offset
  // 16, where the width starts. The length stays zero, and the size is still expected to be read.
  std::string bytes =
      std::string("\x89PNG\r\n\x1A\n", 8) + std::string(4, '\0') + "IHDR" + std::string(13, '\0');
  PutBig(bytes, 16, width);
  PutBig(bytes, 20, height);
  return bytes;
}

// An APP0 segment of 16 bytes, then a baseline frame header.
std::string Jpeg(std::uint16_t width, std::uint16_t height) {
  // The segment length 0x0010 counts its own two bytes, so 14 filler bytes follow and the next
  // marker starts at offset 20. There the first FF is a fill byte before FF C0. Explicit string
  // lengths are needed because the literals contain zero bytes.
  std::string bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10", 6) + std::string(14, 'J') +
                      std::string("\xFF\xFF\xC0\x00\x11\x08", 6) + std::string(4, '\0');
  // The frame header holds the height before the width, at offsets 26 and 28, after the two length
  // bytes and the precision byte 08.
  PutBig(bytes, 26, height, 2);
  PutBig(bytes, 28, width, 2);
  return bytes;
}

std::string Gif(std::uint16_t width, std::uint16_t height) {
  std::string bytes = "GIF89a" + std::string(7, '\0');
  PutLittle(bytes, 6, width, 2);
  PutLittle(bytes, 8, height, 2);
  return bytes;
}

std::string WebpLossless(std::uint32_t width, std::uint32_t height) {
  // The literal must be cut at 21 bytes explicitly, since it contains zeros. The packed size
  // therefore starts at offset 21, right after the signature byte 2F.
  std::string bytes = std::string("RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2F", 21) + std::string(4, '\0');
  // Each side is stored less one in 14 bits, so both must be 1 to 16384. For 300 x 200 the value
  // is 299 + 199 * 16384 = 3260715.
  PutLittle(bytes, 21, (width - 1) | (height - 1) << 14);
  return bytes;
}

// One picture and the plan expected for it. An empty refusal means the picture is accepted;
// otherwise width, height and exactPixels are not compared and are just filled with 0 and false.
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct PlanCase {
  const char* name;
  const char* format;
  std::string bytes;
  std::vector<ByteRange> gaps;
  std::int64_t width;
  std::int64_t height;
  bool exactPixels;
  const char* refusal;
};

class ImagePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ImagePlanTest, ReadsTheSizeAndRefusesWhatItCannotDecodeSafely) {
  const PlanCase& c = GetParam();
  const Bytes bytes = BytesOf(c.bytes);
  const ImagePlan plan = PlanImage(c.format, bytes, c.gaps);
  // Compared first and in full, so a changed wording fails the test even when the picture is still
  // refused.
  EXPECT_EQ(plan.refusal, c.refusal);
  if (plan.refusal.empty()) {
    EXPECT_EQ(plan.width, c.width);
    EXPECT_EQ(plan.height, c.height);
    EXPECT_EQ(plan.exactPixels, c.exactPixels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePlanTest,
    ::testing::Values(
        PlanCase{"bmp", "bmp", Bmp(64, 40), {}, 64, 40, true, ""},
        PlanCase{"bmpTopDown", "bmp", Bmp(64, -40), {}, 64, 40, true, ""},
        PlanCase{"bmpRunLength", "bmp", Bmp(64, 40, 1), {}, 64, 40, false, ""},
        PlanCase{"bmpHuge",
                 "bmp",
                 Bmp(60000, 60000),
                 {},
                 0,
                 0,
                 false,
                 "the picture is 60000 x 60000 pixels, more than the 16777216 the preview "
                 "decodes"},
        PlanCase{"bmpNegativeWidth",
                 "bmp",
                 Bmp(-5, 40),
                 {},
                 0,
                 0,
                 false,
                 "the picture's header gives a size of -5 x 40 pixels"},
        PlanCase{"bmpSmallestHeight",
                 "bmp",
                 Bmp(1, INT32_MIN),
                 {},
                 0,
                 0,
                 false,
                 "the picture is 1 x 2147483648 pixels, more than the 16777216 the preview "
                 "decodes"},
        PlanCase{"bmpHeaderInAGap",
                 "bmp",
                 Bmp(64, 40),
                 {{0, 192}},
                 0,
                 0,
                 false,
                 "the picture's size is in fragment 0, which is missing"},
        PlanCase{"bmpCutShort",
                 "bmp",
                 Bmp(64, 40).substr(0, 20),
                 {},
                 0,
                 0,
                 false,
                 "the picture's header runs past the end of the file"},
        PlanCase{"png", "png", Png(640, 480), {}, 640, 480, false, ""},
        PlanCase{"pngHuge",
                 "png",
                 Png(0x7FFFFFFF, 2),
                 {},
                 0,
                 0,
                 false,
                 "the picture is 2147483647 x 2 pixels, more than the 16777216 the preview "
                 "decodes"},
        // Its sides multiply past the 64-bit range.
        PlanCase{"pngOfTheLargestSides",
                 "png",
                 Png(4294967295u, 2147483649u),
                 {},
                 0,
                 0,
                 false,
                 "the picture is 4294967295 x 2147483649 pixels, more than the 16777216 the "
                 "preview decodes"},
        PlanCase{"pngZeroWidth",
                 "png",
                 Png(0, 2),
                 {},
                 0,
                 0,
                 false,
                 "the picture's header gives a size of 0 x 2 pixels"},
        PlanCase{"pngWithoutHeaderChunk",
                 "png",
                 std::string("\x89PNG\r\n\x1A\n\0\0\0\rIDAT", 16) + std::string(13, '\0'),
                 {},
                 0,
                 0,
                 false,
                 "the picture has no PNG header chunk"},
        PlanCase{
            "jpegAfterAnAppSegmentAndFillByte", "jpeg", Jpeg(320, 240), {}, 320, 240, false, ""},
        PlanCase{"jpegFrameHeaderInAGap",
                 "jpeg",
                 std::string("\xFF\xD8\xFF\xE1\x01\x2C", 6) + std::string(298, 'A') +
                     Jpeg(320, 240).substr(20) + std::string(100, '\0'),
                 {{192, 384}},
                 0,
                 0,
                 false,
                 "the picture's size is in fragment 1, which is missing"},
        PlanCase{"jpegSegmentLengthBeyondTheFile",
                 "jpeg",
                 std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6) + std::string(10, '\0'),
                 {},
                 0,
                 0,
                 false,
                 "the picture's header runs past the end of the file"},
        PlanCase{"jpegWithoutFrameHeader",
                 "jpeg",
                 std::string("\xFF\xD8\xFF\xDA\0\2", 6),
                 {},
                 0,
                 0,
                 false,
                 "the picture has no JPEG frame header"},
        PlanCase{"jpegGarbageAfterSegment",
                 "jpeg",
                 std::string("\xFF\xD8\xFF\xE0\0\2XXXXXXXX", 14),
                 {},
                 0,
                 0,
                 false,
                 "the picture's JPEG segments are broken"},
        PlanCase{"jpegOfTooManyScans",
                 "jpeg",
                 [] {
                   std::string bytes = Jpeg(320, 240);
                   for (int i = 0; i < 101; ++i) bytes += std::string("\xFF\xDA\0\2\x12\xFF\0", 7);
                   return bytes;
                 }(),
                 {},
                 0,
                 0,
                 false,
                 "the picture has 101 scans, more than the 100 the preview decodes"},
        PlanCase{"jpegOfAHundredScans",
                 "jpeg",
                 [] {
                   std::string bytes = Jpeg(320, 240);
                   for (int i = 0; i < 100; ++i) bytes += std::string("\xFF\xDA\0\2\x12\xFF\0", 7);
                   return bytes;
                 }(),
                 {},
                 320,
                 240,
                 false,
                 ""},
        PlanCase{"gif", "gif", Gif(64, 40), {}, 64, 40, false, ""},
        PlanCase{"webpLossless", "webp", WebpLossless(300, 200), {}, 300, 200, false, ""},
        PlanCase{"unknownFormat",
                 "tiff",
                 "II*",
                 {},
                 0,
                 0,
                 false,
                 "the preview does not decode tiff pictures"}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvik::testing
