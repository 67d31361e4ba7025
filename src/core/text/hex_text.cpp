/*
 * Converts bytes to upper-case hex text and hex text back to a 32-bit number. The appending
 * functions add to the caller's string and keep what it holds, and HexByte and HexBytes wrap them
 * for a fresh string.
 */
#include "text/hex_text.h"

#include "text/ascii_case.h"

namespace morvik {

void AppendHexByte(std::string& out, std::uint8_t value) {
  out += kUpperHexDigits[value >> 4];
  out += kUpperHexDigits[value & 0x0F];
}

std::string HexByte(std::uint8_t value) {
  std::string out;
  AppendHexByte(out, value);
  return out;
}

void AppendHexBytes(std::string& out, std::span<const std::uint8_t> bytes) {
  const std::size_t start = out.size();
  out.resize(start + 2 * bytes.size());
  char* p = out.data() + start;
  for (const std::uint8_t byte : bytes) {
    *p++ = kUpperHexDigits[byte >> 4];
    *p++ = kUpperHexDigits[byte & 0x0F];
  }
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  AppendHexBytes(out, bytes);
  return out;
}

void AppendSpacedHex(std::string& out, std::span<const std::uint8_t> bytes) {
  const std::size_t start = out.size();
  // Three characters a byte plus the closing blank: two bytes take 7, and no bytes still give one
  // blank.
  out.resize(start + 3 * bytes.size() + 1);
  char* p = out.data() + start;
  for (const std::uint8_t byte : bytes) {
    *p++ = ' ';
    *p++ = kUpperHexDigits[byte >> 4];
    *p++ = kUpperHexDigits[byte & 0x0F];
  }
  *p = ' ';
}

std::int32_t ParseHex(std::string_view text) {
  // The prefix counts only at the very start, before blanks are skipped.
  const bool hasPrefix = text.size() >= 2 && ((text[0] == '0' && ToUpperAscii(text[1]) == 'X') ||
                                              (text[0] == '&' && ToUpperAscii(text[1]) == 'H'));
  if (hasPrefix) text.remove_prefix(2);
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    // Each digit pushes the older ones up four bits, so of "123456789" the leading 1 drops out;
    // "FFFFFFFF" comes back as -1.
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace morvik
