/*
 * Turns a file ID into four hex digits, high byte first, and back.
 */
#include "downloads/file_id.h"

#include "text/hex_text.h"

namespace morvik {

std::string FileIdText(FileId id) {
  std::string text = HexByte(static_cast<std::uint8_t>(id.value >> 8));
  AppendHexByte(text, static_cast<std::uint8_t>(id.value & 0xFF));
  return text;
}

std::optional<FileId> ParseFileId(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  std::uint16_t value = 0;
  for (const char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Each digit moves the earlier ones up four bits: "0A1F" gives 0, 0xA, 0xA1, 0xA1F.
    value = static_cast<std::uint16_t>(value << 4 | digit);
  }
  return FileId{value};
}

}  // namespace morvik
