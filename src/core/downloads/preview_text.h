// The preview of a received file as text: its text with every missing range marked in place, or
// for anything else a hex view of 16 bytes a line with the missing bytes marked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/received_file.h"

namespace morvik {

// A stretch of the preview in UTF-8; missing: it stands for bytes no fragment has delivered.
struct PreviewPiece {
  std::string text;
  bool missing = false;
  friend bool operator==(const PreviewPiece&, const PreviewPiece&) = default;
};

// "[bytes 960-1151 missing]"
std::string MissingBytesText(const ByteRange& gap);

// The text of a "utf-8" or "latin-1" file, line ends of every kind made "\n", each gap as one
// missing piece.
std::vector<PreviewPiece> TextPreview(std::span<const std::uint8_t> bytes,
                                      const std::vector<ByteRange>& gaps, std::string_view format);

// 16 bytes a line, "000003C0  3C 14 0A ... 0A  |<..<..<..<..<..<.|\n"; missing bytes "--". A line
// with a missing byte is a missing piece; two or more whole lines missing become one line
// "-- bytes 960-1151 missing --".
std::vector<PreviewPiece> HexPreview(std::span<const std::uint8_t> bytes,
                                     const std::vector<ByteRange>& gaps, std::int64_t size);

}  // namespace morvik
