// What a received file is, from the bytes that have arrived.
#include "downloads/file_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"

namespace morvik::testing {
namespace {

// Each case gives KindOfFile the bytes of a file and the ranges that haven't arrived, and expects
// a preview kind and a format name. A gap is half-open, so {0, 4} covers a whole four-byte file.
// The format is empty for binary content, and the case name becomes the test name, so it must be
// unique and hold only characters that GoogleTest allows there.
struct KindCase {
  const char* name;
  std::string bytes;
  std::vector<ByteRange> gaps;
  PreviewKind kind;
  const char* format;
};

// Builds 55 bytes: "BM", 12 zeros, the info header size at offset 14 and 40 zeros. The first three
// of those zeros complete the little-endian 32-bit size field.
std::string Bitmap(std::uint8_t infoSize) {
  std::string bytes = "BM" + std::string(12, '\0');
  bytes += static_cast<char>(infoSize);
  bytes += std::string(40, '\0');
  return bytes;
}

class FileKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKindTest, IsDecidedByTheContent) {
  const KindCase& c = GetParam();
  const Bytes bytes = BytesOf(c.bytes);
  const FileKind kind = KindOfFile(bytes, c.gaps);
  // Comparing the texts of the kinds makes a failure readable.
  EXPECT_EQ(PreviewKindText(kind.kind), PreviewKindText(c.kind));
  EXPECT_EQ(kind.format, c.format);
}

using namespace std::string_literals;

// The s suffix keeps the NUL bytes inside the literals, and some literals are split so that a
// following "C" isn't read as part of a hex escape. "BMW service" has " 10:" at offset 14, so "BM"
// alone doesn't make an image. In utf8CutByAGap the gap takes bytes 4 to 6 and leaves C3 without
// its A9, which must not turn the text into Latin-1. C0 AF is invalid UTF-8 but printable Latin-1,
// while a lone 80 is a control character there and gives binary.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileKindTest,
    ::testing::Values(
        KindCase{"bmp", Bitmap(40), {}, PreviewKind::kImage, "bmp"},
        KindCase{"bmpCore", Bitmap(12), {}, PreviewKind::kImage, "bmp"},
        KindCase{"textStartingWithBM", "BMW service at 10:00\n"s, {}, PreviewKind::kText, "utf-8"},
        KindCase{"png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, {}, PreviewKind::kImage, "png"},
        KindCase{"jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, {}, PreviewKind::kImage, "jpeg"},
        KindCase{"gif87", "GIF87a\x40\0\x28\0"s, {}, PreviewKind::kImage, "gif"},
        KindCase{"gif89", "GIF89a\x40\0\x28\0"s, {}, PreviewKind::kImage, "gif"},
        KindCase{"webp", "RIFF\0\0\0\0WEBPVP8 "s, {}, PreviewKind::kImage, "webp"},
        KindCase{"riffWave", "RIFF\0\0\0\0WAVEfmt "s, {}, PreviewKind::kBinary, ""},
        KindCase{
            "magicInAGap", "\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, {{0, 2}}, PreviewKind::kBinary, ""},
        KindCase{
            "asciiWithLineEndsOfEveryKind", "a\r\nb\rc\n\td\f"s, {}, PreviewKind::kText, "utf-8"},
        KindCase{"utf8",
                 "temp 21 \xC2\xB0"
                 "C \xE2\x9C\x93\n"s,
                 {},
                 PreviewKind::kText,
                 "utf-8"},
        KindCase{
            "utf8CutByAGap", "caf\xC3\xA9 caf\xC3\xA9"s, {{4, 7}}, PreviewKind::kText, "utf-8"},
        KindCase{"latin1",
                 "temp 21 \xB0"
                 "C, caf\xE9\n"s,
                 {},
                 PreviewKind::kText,
                 "latin-1"},
        KindCase{"controlCharacter", "abc\x01"s, {}, PreviewKind::kBinary, ""},
        KindCase{"nul", "abc\0def"s, {}, PreviewKind::kBinary, ""},
        KindCase{"nulInAGapOnly", "abc\0def"s, {{3, 4}}, PreviewKind::kText, "utf-8"},
        KindCase{"c1ControlInUtf8", "a\xC2\x85"s, {}, PreviewKind::kBinary, ""},
        KindCase{"overlongUtf8IsLatin1", "a\xC0\xAF"s, {}, PreviewKind::kText, "latin-1"},
        KindCase{"surrogateUtf8", "a\xED\xA0\xA0"s, {}, PreviewKind::kText, "latin-1"},
        KindCase{"leadingContinuationByte", "\x80"s, {}, PreviewKind::kBinary, ""},
        KindCase{"everythingMissing", "\0\0\0\0"s, {{0, 4}}, PreviewKind::kBinary, ""}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvik::testing
