// Numbers at full precision, for the exports that other programs read back (the line protocol,
// the analysis CSV and JSON): the shortest text that reads back as the same double, "." as its
// point, an exponent where that is shorter ("1e-05"). Unlike the window's "as text", nothing is
// rounded away.
#pragma once

#include <cstddef>
#include <string>

namespace morvik {

// The longest such text of a double ("-2.2250738585072014e-308").
inline constexpr std::size_t kMostFullPrecisionChars = 24;

// Writes the text of a finite value at out (at most kMostFullPrecisionChars characters) and
// returns its end.
char* WriteFullPrecision(char* out, double value);
void AppendFullPrecision(std::string& out, double value);

}  // namespace morvik
