// Hexadecimal texts of bytes: the two-digit form of the frame dumps and the reading of hex pairs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvik {

// Two upper-case hex digits, with a leading zero below 16 (0 gives 00, 171 gives AB).
std::string HexByte(std::uint8_t value);
void AppendHexByte(std::string& out, std::uint8_t value);

// Reads a hexadecimal number with an optional "0x" or "&H" prefix (either case); blanks, tabs
// and line feeds are skipped, digits are read up to the first other character, and a text
// without a digit gives 0. Longer numbers wrap at 32 bits.
std::int32_t ParseHex(std::string_view text);

}  // namespace morvik
