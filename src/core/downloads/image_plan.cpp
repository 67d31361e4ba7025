#include "downloads/image_plan.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "downloads/fragment_frame.h"

namespace morvik {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The bytes of a header field, when all of them have arrived.
class HeaderReader {
 public:
  HeaderReader(Bytes bytes, const std::vector<ByteRange>& gaps) : bytes_(bytes), gaps_(gaps) {}

  bool Has(std::size_t at, std::size_t length) const {
    return BytesArrived(static_cast<std::int64_t>(bytes_.size()), gaps_,
                        static_cast<std::int64_t>(at), static_cast<std::int64_t>(at + length));
  }
  // This and the reads built on it check no bounds, so Has must have been true for the same bytes.
  std::uint32_t Byte(std::size_t at) const { return bytes_[at]; }
  std::uint32_t Little16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  std::uint32_t Little24(std::size_t at) const { return Little16(at) | Byte(at + 2) << 16; }
  std::uint32_t Little32(std::size_t at) const { return Little16(at) | Little16(at + 2) << 16; }
  std::uint32_t Big16(std::size_t at) const { return Byte(at) << 8 | Byte(at + 1); }
  std::uint32_t Big32(std::size_t at) const { return Big16(at) << 16 | Big16(at + 2); }
  // Why the bytes at to at + length - 1 are not all there: "the picture's size is in fragment 5,
  // which is missing".
  std::string WhyMissing(std::size_t at, std::size_t length) const {
    const auto first = static_cast<std::int64_t>(at);
    const auto end = static_cast<std::int64_t>(at + length);
    for (const ByteRange& gap : gaps_) {
      // Two half-open ranges overlap when each begins before the other ends. The fragment named is
      // that of the field's first byte in the gap: a field at 1000 in a gap from 960 to 1152 gives
      // 1000 / 192 = 5.
      if (gap.first < end && first < gap.end)
        return "the picture's size is in fragment " +
               std::to_string(std::max(gap.first, first) / kFragmentBytes) + ", which is missing";
    }
    return "the picture's header runs past the end of the file";
  }

 private:
  Bytes bytes_;
  const std::vector<ByteRange>& gaps_;
};

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool uncompressed = false;
};

using HeaderRead = std::optional<Header>;

HeaderRead ReadBmp(const HeaderReader& reader, std::string& why) {
  // The comma operator sets the reason first and then makes nullopt the value returned; the other
  // readers do the same.
  if (!reader.Has(14, 4)) return why = reader.WhyMissing(14, 4), std::nullopt;
  const std::uint32_t infoSize = reader.Little32(14);
  Header header;
  // The 12-byte header has 16-bit sizes and no compression field.
  if (infoSize == 12) {
    if (!reader.Has(18, 8)) return why = reader.WhyMissing(18, 8), std::nullopt;
    header.width = reader.Little16(18);
    header.height = reader.Little16(20);
    header.uncompressed = true;
    return header;
  }
  // Sixteen bytes from 18 reach to the end of the compression field at 30 to 33.
  if (!reader.Has(18, 16)) return why = reader.WhyMissing(18, 16), std::nullopt;
  // The width keeps its sign, so that PlanImage can refuse a negative one. The height is widened
  // to 64 bits by llabs, so even the lowest 32-bit value has a positive counterpart.
  header.width = static_cast<std::int32_t>(reader.Little32(18));
  // A negative height stores the rows top-down.
  header.height = std::llabs(static_cast<std::int32_t>(reader.Little32(22)));
  constexpr std::uint32_t kRgb = 0;
  constexpr std::uint32_t kBitFields = 3;
  const std::uint32_t compression = reader.Little32(30);
  header.uncompressed = compression == kRgb || compression == kBitFields;
  return header;
}

HeaderRead ReadPng(const HeaderReader& reader, std::string& why) {
  // The signature takes eight bytes and the chunk length four, which puts the chunk type at 12,
  // the width at 16 and the height at 20.
  if (!reader.Has(12, 12)) return why = reader.WhyMissing(12, 12), std::nullopt;
  if (reader.Big32(12) != 0x49484452u)  // "IHDR"
    return why = "the picture has no PNG header chunk", std::nullopt;
  return Header{reader.Big32(16), reader.Big32(20), false};
}

HeaderRead ReadGif(const HeaderReader& reader, std::string& why) {
  if (!reader.Has(6, 4)) return why = reader.WhyMissing(6, 4), std::nullopt;
  // This is the size of the logical screen; the sizes of the single images further on are not
  // read.
  return Header{reader.Little16(6), reader.Little16(8), false};
}

// The size is in the first start-of-frame segment; the segments before it are skipped by their
// lengths.
HeaderRead ReadJpeg(const HeaderReader& reader, std::string& why) {
  std::size_t at = 2;
  while (true) {
    // Every pass moves at forward by at least one byte, so the loop ends here at the latest when
    // the bytes run out.
    if (!reader.Has(at, 4)) return why = reader.WhyMissing(at, 4), std::nullopt;
    if (reader.Byte(at) != 0xFF)
      return why = "the picture's JPEG segments are broken", std::nullopt;
    const std::uint32_t marker = reader.Byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // C4, C8 and CC lie within the range but do not start a frame: they mark Huffman tables, a
    // reserved code and arithmetic conditioning.
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // The marker, the length and the sample precision take five bytes; the height then comes
      // before the width.
      if (!reader.Has(at + 5, 4)) return why = reader.WhyMissing(at + 5, 4), std::nullopt;
      return Header{reader.Big16(at + 7), reader.Big16(at + 5), false};
    }
    if (marker == 0xDA || marker == 0xD9)
      return why = "the picture has no JPEG frame header", std::nullopt;
    // The length counts its own two bytes but not the marker: from 2, a length of 16 leads to the
    // next marker at 20.
    at += 2 + reader.Big16(at + 2);
  }
}

HeaderRead ReadWebp(const HeaderReader& reader, std::string& why) {
  if (!reader.Has(12, 4)) return why = reader.WhyMissing(12, 4), std::nullopt;
  const std::uint32_t chunk = reader.Big32(12);
  if (chunk == 0x56503858u) {  // "VP8X": the canvas size less one, 24 bits each
    if (!reader.Has(24, 6)) return why = reader.WhyMissing(24, 6), std::nullopt;
    // A stored 799 means 800 pixels.
    return Header{reader.Little24(24) + 1, reader.Little24(27) + 1, false};
  }
  if (chunk == 0x5650384Cu) {  // "VP8L": 14 bits each, less one, after the signature byte
    if (!reader.Has(21, 4)) return why = reader.WhyMissing(21, 4), std::nullopt;
    // The width is in the lowest 14 bits and the height in the next 14.
    const std::uint32_t bits = reader.Little32(21);
    return Header{(bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1, false};
  }
  if (chunk == 0x56503820u) {  // "VP8 ": 14 bits each after the frame tag and start code
    if (!reader.Has(26, 4)) return why = reader.WhyMissing(26, 4), std::nullopt;
    // The top two bits of each field are a scaling hint and not part of the size, so they are
    // masked off.
    return Header{reader.Little16(26) & 0x3FFF, reader.Little16(28) & 0x3FFF, false};
  }
  return why = "the picture has no WebP image chunk", std::nullopt;
}

// Start-of-scan markers: entropy-coded data never holds FF DA, where a FF is followed by 00 or a
// restart marker.
std::int64_t JpegScans(Bytes bytes) {
  std::int64_t scans = 0;
  // Comparing i + 1 avoids size() - 1, which would wrap around for an empty span.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) ++scans;
  }
  return scans;
}

}  // namespace

bool WithinPixelBudget(std::int64_t width, std::int64_t height) {
  // Each side within the budget first: their product then stays far below the 64-bit range.
  return width > 0 && height > 0 && width <= kPreviewPixelBudget && height <= kPreviewPixelBudget &&
         width * height <= kPreviewPixelBudget;
}

ImagePlan PlanImage(std::string_view format, std::span<const std::uint8_t> bytes,
                    const std::vector<ByteRange>& gaps) {
  const HeaderReader reader(bytes, gaps);
  ImagePlan plan;
  HeaderRead header;
  if (format == "bmp")
    header = ReadBmp(reader, plan.refusal);
  else if (format == "png")
    header = ReadPng(reader, plan.refusal);
  else if (format == "gif")
    header = ReadGif(reader, plan.refusal);
  else if (format == "jpeg")
    header = ReadJpeg(reader, plan.refusal);
  else if (format == "webp")
    header = ReadWebp(reader, plan.refusal);
  else
    plan.refusal = "the preview does not decode " + std::string(format) + " pictures";
  if (!header) return plan;
  plan.width = header->width;
  plan.height = header->height;
  plan.exactPixels = header->uncompressed;
  if (plan.width <= 0 || plan.height <= 0) {
    plan.refusal = "the picture's header gives a size of " + std::to_string(plan.width) + " x " +
                   std::to_string(plan.height) + " pixels";
  } else if (!WithinPixelBudget(plan.width, plan.height)) {
    plan.refusal = "the picture is " + std::to_string(plan.width) + " x " +
                   std::to_string(plan.height) + " pixels, more than the " +
                   std::to_string(kPreviewPixelBudget) + " the preview decodes";
  } else if (format == "jpeg") {
    if (const std::int64_t scans = JpegScans(bytes); scans > kPreviewJpegScans)
      plan.refusal = "the picture has " + std::to_string(scans) + " scans, more than the " +
                     std::to_string(kPreviewJpegScans) + " the preview decodes";
  }
  return plan;
}

}  // namespace morvik
