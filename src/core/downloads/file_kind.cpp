/*
 * Decides what a file is from the bytes that have arrived: picture signatures are tried first,
 * then UTF-8, then Latin-1, and what fits none of them is binary. A signature must lie wholly in
 * arrived bytes, while the text tests look at each run between gaps by itself and need all runs to
 * pass. The order matters, because plain ASCII passes both text tests and is to be reported as
 * utf-8.
 */
#include "downloads/file_kind.h"

#include <algorithm>
#include <array>

namespace morvik {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The runs of bytes that have arrived, in order.
std::vector<Bytes> PresentRuns(Bytes bytes, const std::vector<ByteRange>& gaps) {
  std::vector<Bytes> runs;
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t from = 0;
  const auto addRun = [&](std::int64_t first, std::int64_t end) {
    // A gap may reach past the span, so runs are clipped to it. With 500 bytes and a gap from 192
    // to 384, the runs are 0-191 and 384-499; a gap at offset 0 leaves no run before it.
    end = std::min(end, size);
    if (first < end)
      runs.push_back(
          bytes.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
  };
  for (const ByteRange& gap : gaps) {
    addRun(from, gap.first);
    from = std::max(from, gap.end);
  }
  addRun(from, size);
  return runs;
}

bool StartsWith(Bytes bytes, const std::vector<ByteRange>& gaps, std::string_view magic) {
  if (bytes.size() < magic.size()) return false;
  // Looking at the first gap alone relies on the gaps being in ascending order.
  if (!gaps.empty() && gaps.front().first < static_cast<std::int64_t>(magic.size())) return false;
  return std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

bool Present(Bytes bytes, const std::vector<ByteRange>& gaps, std::int64_t first,
             std::int64_t end) {
  return BytesArrived(static_cast<std::int64_t>(bytes.size()), gaps, first, end);
}

// Reads without a bounds check, so the caller must know that all four bytes are there.
std::uint32_t Little32(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// "BM" alone starts many texts: a bitmap also names one of the known sizes of its info header.
bool IsBitmap(Bytes bytes, const std::vector<ByteRange>& gaps) {
  if (!StartsWith(bytes, gaps, "BM") || !Present(bytes, gaps, 14, 18)) return false;
  constexpr std::array<std::uint32_t, 7> kInfoHeaderSizes{12, 40, 52, 56, 64, 108, 124};
  const std::uint32_t size = Little32(bytes, 14);
  return std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), size) !=
         kInfoHeaderSizes.end();
}

std::string ImageFormat(Bytes bytes, const std::vector<ByteRange>& gaps) {
  using namespace std::string_view_literals;
  if (IsBitmap(bytes, gaps)) return "bmp";
  if (StartsWith(bytes, gaps, "\x89PNG\r\n\x1A\n"sv)) return "png";
  if (StartsWith(bytes, gaps, "\xFF\xD8\xFF"sv)) return "jpeg";
  if (StartsWith(bytes, gaps, "GIF87a"sv) || StartsWith(bytes, gaps, "GIF89a"sv)) return "gif";
  // RIFF wraps other kinds of content too, so the form type at 8 to 11 decides; the length at 4 to
  // 7 is not looked at.
  if (StartsWith(bytes, gaps, "RIFF"sv) && Present(bytes, gaps, 8, 12) && bytes[8] == 'W' &&
      bytes[9] == 'E' && bytes[10] == 'B' && bytes[11] == 'P')
    return "webp";
  return {};
}

bool TextControl(std::uint8_t byte) {
  return byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

// Printable text in UTF-8: no control character but tabs, line and form feeds, no C1 control, no
// overlong form or surrogate. A run after a gap may begin inside a character the gap cut, and
// any run may end inside one.
bool PrintableUtf8(Bytes run, bool afterGap) {
  // At most three continuation bytes are skipped, the most a four-byte character can leave behind
  // its lead; a fourth is then refused as a lead.
  std::size_t i = 0;
  while (afterGap && i < run.size() && i < 3 && (run[i] & 0xC0) == 0x80) ++i;
  while (i < run.size()) {
    const std::uint8_t lead = run[i];
    if (lead < 0x80) {
      if ((lead < 0x20 && !TextControl(lead)) || lead == 0x7F) return false;
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above only codes past 10FFFF, so none
    // of them is taken as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k == run.size()) return true;  // cut by a gap or the end
      if ((run[i + k] & 0xC0) != 0x80) return false;
      // C3 A9 starts with code 3 and becomes 3 << 6 | 0x29 = 0xE9.
      code = code << 6 | (run[i + k] & 0x3F);
    }
    // Indexed by length: the lowest code that needs so many bytes. E0 80 AF decodes to 0x2F, below
    // 0x800, and fails as overlong.
    constexpr std::array<std::uint32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        (code >= 0x80 && code <= 0x9F))
      return false;
    i += length;
  }
  return true;
}

bool PrintableLatin1(Bytes run) {
  return std::all_of(run.begin(), run.end(), [](std::uint8_t byte) {
    return (byte >= 0x20 && byte <= 0x7E) || byte >= 0xA0 || TextControl(byte);
  });
}

}  // namespace

std::string_view PreviewKindText(PreviewKind kind) {
  switch (kind) {
    case PreviewKind::kImage:
      return "image";
    case PreviewKind::kText:
      return "text";
    case PreviewKind::kBinary:
      return "binary";
    case PreviewKind::kNone:
      break;
  }
  return "none";
}

FileKind KindOfFile(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& gaps) {
  if (std::string format = ImageFormat(bytes, gaps); !format.empty())
    return {PreviewKind::kImage, std::move(format)};
  const std::vector<Bytes> runs = PresentRuns(bytes, gaps);
  // Without this, all_of over no runs would be true and an empty file would count as utf-8 text.
  if (runs.empty()) return {PreviewKind::kBinary, {}};
  // Runs point into bytes, so one that does not begin at its first byte follows a gap.
  if (std::all_of(runs.begin(), runs.end(),
                  [&](Bytes run) { return PrintableUtf8(run, run.data() != bytes.data()); }))
    return {PreviewKind::kText, "utf-8"};
  // E9 20 gets here: E9 lacks its continuation bytes in UTF-8 but is a letter in Latin-1.
  if (std::all_of(runs.begin(), runs.end(), PrintableLatin1))
    return {PreviewKind::kText, "latin-1"};
  return {PreviewKind::kBinary, {}};
}

}  // namespace morvik
