#include "export/full_precision.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace morvik {

namespace {

// Below it every integer is a double and no two integers share one.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53

// The text std::to_chars gives an integer-valued double: its digits are the shortest, and the
// plain form is taken unless the form with an exponent ("1e+06") is shorter. Integers are most of
// the telemetry's values, and this is several times faster than the general conversion.
char* WriteInteger(char* out, double value) {
  const auto integer = static_cast<std::int64_t>(value);
  char digits[24];
  char* const end = std::to_chars(digits, digits + sizeof digits, integer).ptr;
  const char* const first = digits + (integer < 0 ? 1 : 0);
  const auto length = end - first;
  const char* significantEnd = end;
  while (significantEnd - first > 1 && significantEnd[-1] == '0') --significantEnd;
  const auto significant = significantEnd - first;
  // d.ddde+XX: the exponent of an integer below 2^53 has two digits.
  const auto scientificLength = significant + (significant > 1 ? 1 : 0) + 4;
  if (length <= scientificLength) return std::copy(digits, end, out);
  return std::to_chars(out, out + kMostFullPrecisionChars, value).ptr;
}

}  // namespace

char* WriteFullPrecision(char* out, double value) {
  const bool negativeZero = value == 0 && std::signbit(value);
  if (value == std::trunc(value) && std::abs(value) < kExactIntegers && !negativeZero) {
    return WriteInteger(out, value);
  }
  // The room is enough for every double, so the conversion cannot fail.
  return std::to_chars(out, out + kMostFullPrecisionChars, value).ptr;
}

void AppendFullPrecision(std::string& out, double value) {
  char text[kMostFullPrecisionChars];
  out.append(text, WriteFullPrecision(text, value));
}

}  // namespace morvik
