// Hexadecimal texts of bytes: the two-digit form of the frame dumps and the reading of hex digits.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvik {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// The value of every hex digit (either case), -1 for every other byte.
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['A' + i] = static_cast<std::int8_t>(10 + i);
    values['a' + i] = static_cast<std::int8_t>(10 + i);
  }
  return values;
}();

constexpr int HexDigitValue(char c) {
  return kHexDigitValues[static_cast<unsigned char>(c)];
}

constexpr bool IsHexDigit(char c) {
  return HexDigitValue(c) >= 0;
}

// Two upper-case hex digits, with a leading zero below 16 (0 gives 00, 171 gives AB).
std::string HexByte(std::uint8_t value);
void AppendHexByte(std::string& out, std::uint8_t value);
// Every byte as two upper-case hex digits, nothing between them.
void AppendHexBytes(std::string& out, std::span<const std::uint8_t> bytes);
std::string HexBytes(std::span<const std::uint8_t> bytes);
// A blank before every byte's two hex digits and one more blank at the end: " 86 A2 40 ".
void AppendSpacedHex(std::string& out, std::span<const std::uint8_t> bytes);

// Reads a hexadecimal number with an optional "0x" or "&H" prefix (either case); blanks, tabs
// and line feeds are skipped, digits are read up to the first other character, and a text
// without a digit gives 0. Longer numbers wrap at 32 bits.
std::int32_t ParseHex(std::string_view text);

}  // namespace morvik
