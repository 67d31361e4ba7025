// The two lines of one element set, column by column: their line numbers, the catalogue number
// they share, the modulo-10 checksum, the fields with their implied decimal points and exponents,
// and the ranges of the values.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "orbit/tle.h"

namespace morvik {

// Columns of a TLE line; blanks after them are not part of it.
inline constexpr std::size_t kTleLineColumns = 69;

// The elements of a line 1 and line 2 (given without their line ends) at the given line numbers
// of their file, or the first thing wrong with them. The name and firstLine are left to the file.
std::variant<TwoLineElements, TleProblem> ReadElementLines(std::string_view line1,
                                                           std::int64_t line1Number,
                                                           std::string_view line2,
                                                           std::int64_t line2Number);

}  // namespace morvik
