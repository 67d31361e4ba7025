#include "text/hex_text.h"

namespace morvik {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void AppendHexByte(std::string& out, std::uint8_t value) {
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 0x0F];
}

std::string HexByte(std::uint8_t value) {
  std::string out;
  AppendHexByte(out, value);
  return out;
}

std::int32_t ParseHex(std::string_view text) {
  const bool hasPrefix = text.size() >= 2 && ((text[0] == '0' && Upper(text[1]) == 'X') ||
                                              (text[0] == '&' && Upper(text[1]) == 'H'));
  if (hasPrefix) text.remove_prefix(2);
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace morvik
