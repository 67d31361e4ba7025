// What a received file is, from its content (magic bytes), never from its announced name: a
// picture of a format the window can show, text in UTF-8 or Latin-1, or anything else. Only the
// bytes that have arrived count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/received_file.h"

namespace morvik {

enum class PreviewKind { kNone, kImage, kText, kBinary };

struct FileKind {
  PreviewKind kind = PreviewKind::kNone;
  // "bmp", "png", "jpeg", "gif", "webp", "utf-8", "latin-1"; empty when unknown.
  std::string format;
  friend bool operator==(const FileKind&, const FileKind&) = default;
};

// "none", "image", "text", "binary"
std::string_view PreviewKindText(PreviewKind kind);

// The kind of a file's bytes with the given ranges missing (bytes beyond the span are missing).
FileKind KindOfFile(std::span<const std::uint8_t> bytes, const std::vector<ByteRange>& gaps);

}  // namespace morvik
