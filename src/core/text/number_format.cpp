#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace morvik {

namespace {

constexpr int kSignificantDigits = 15;

// "0.00" is the exact product v * 100 rounded to an integer. Below 2^52 every half-integer is a
// double, and rounding to nearest is monotonic, so there the rounded product fl(v * 100) lies on
// the same side of every half-integer as the exact one, unless it lands on one: only then can the
// two round to different integers. Larger magnitudes take the exact conversion.
constexpr double kFastFixed2Limit = 0x1p52;

// The rounding error of the product a * b, exactly: a * b == product + error when product is
// fl(a * b) and nothing overflows or underflows. Dekker's product on Veltkamp's halves of 26 bits,
// whose products are exact; the build keeps every operation apart (no fused multiply-add).
double ProductError(double a, double b, double product) {
  constexpr double kSplitter = 0x1p27 + 1;
  const double aScaled = kSplitter * a;
  const double aHigh = aScaled - (aScaled - a);
  const double aLow = a - aHigh;
  const double bScaled = kSplitter * b;
  const double bHigh = bScaled - (bScaled - b);
  const double bLow = b - bHigh;
  return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

// A "0.00" text as a whole number of hundredths. The sign is kept apart so that no branch depends
// on it: the decoder's values change sign unpredictably.
struct Hundredths {
  std::uint64_t magnitude;
  bool negative;  // false for a magnitude of 0: no negative zero
};

// The exact |value| * 100 rounded to an integer, halves to even, as the exact conversion rounds it;
// nullopt where the rounded product reaches kFastFixed2Limit, for infinities and for NaN.
std::optional<Hundredths> RoundedHundredths(double value) {
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * 100.0;
  if (!(scaled < kFastFixed2Limit)) return std::nullopt;
  // Through int64_t: one instruction, where a conversion to uint64_t takes several.
  const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled));
  const double fraction = scaled - static_cast<double>(whole);  // exact: the bits below the point
  std::uint64_t rounded = whole + (fraction > 0.5 ? 1 : 0);
  if (fraction == 0.5) {
    // The exact product lies above or below the half-integer scaled, or on it when value is an
    // odd multiple of 1/8.
    const double error = ProductError(magnitude, 100.0, scaled);
    rounded += (error > 0 || (error == 0 && (whole & 1) != 0)) ? 1 : 0;
  }
  return Hundredths{rounded, std::signbit(value) && rounded != 0};
}

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// Digits of value (above 0): log10 estimated from the bit length (1233 / 4096 ~ log10 2), then
// corrected by one comparison.
int DecimalLength(std::uint64_t value) {
  const int estimate = (std::bit_width(value) * 1233) >> 12;
  return estimate + (value >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

std::size_t TextLength(Hundredths hundredths) {
  const int wholeDigits = std::max(1, DecimalLength(hundredths.magnitude | 1) - 2);
  return (hundredths.negative ? 1 : 0) + static_cast<std::size_t>(wholeDigits) + 3;
}

// The longest text of the fast conversion: a sign, 16 digits (below 2^52) and the separator.
constexpr std::size_t kFastFixed2Room = 18;

constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the text of hundredths, length (its TextLength) characters, from its end backwards.
void WriteHundredths(char* out, Hundredths hundredths, std::size_t length, char separator) {
  // Written first and overwritten by the first digit when there is no sign: no branch on it.
  out[0] = '-';
  std::uint64_t rest = hundredths.magnitude;
  char* p = out + length - 2;
  std::memcpy(p, &kDigitPairs[2 * (rest % 100)], 2);
  *--p = separator;
  rest /= 100;
  while (rest >= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (rest % 100)], 2);
    rest /= 100;
  }
  if (rest >= 10) {
    std::memcpy(p - 2, &kDigitPairs[2 * rest], 2);
  } else {
    p[-1] = static_cast<char>('0' + rest);
  }
}

// The exact conversion for what the fast one leaves: magnitudes from 2^52 / 100 on, which never
// round to a negative zero, infinities and NaN.
char* WriteFixed2Exactly(char* out, double value, char separator) {
  char* const end =
      std::to_chars(out, out + NumberFormat::kMaxFixed2Chars, value, std::chars_format::fixed, 2)
          .ptr;
  char* const point = std::find(out, end, '.');
  if (point != end) *point = separator;
  return end;
}

}  // namespace

void NumberFormat::AppendAsText(std::string& out, double value) const {
  if (value == 0.0 || !std::isfinite(value)) {
    // Zero (of either sign) is written 0; the decoder never produces infinities or NaN.
    if (value == 0.0) {
      out += '0';
    } else {
      out += std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    return;
  }
  // Scientific form with 15 significant digits, d.dddddddddddddde[+-]x, laid out without exponent.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const char* const end = result.ptr;
  const char* p = buffer.data();
  const bool negative = *p == '-';
  if (negative) ++p;
  std::array<char, kSignificantDigits> digits{};
  std::size_t count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  const std::string_view significant(digits.data(), count);
  if (negative) out += '-';
  const int pointAfter = exponent + 1;  // digits before the decimal point
  if (pointAfter <= 0) {
    out += '0';
    out += separator_;
    out.append(static_cast<std::size_t>(-pointAfter), '0');
    out += significant;
  } else if (static_cast<std::size_t>(pointAfter) >= count) {
    out += significant;
    out.append(static_cast<std::size_t>(pointAfter) - count, '0');
  } else {
    out += significant.substr(0, static_cast<std::size_t>(pointAfter));
    out += separator_;
    out += significant.substr(static_cast<std::size_t>(pointAfter));
  }
}

std::string NumberFormat::AsText(double value) const {
  std::string out;
  AppendAsText(out, value);
  return out;
}

void NumberFormat::AppendFixed2(std::string& out, double value) const {
  if (const auto hundredths = RoundedHundredths(value)) {
    // Grown by the same room every time and then cut: growing by the text's own length costs a
    // fill of varying length, whose branches the processor cannot foresee.
    const std::size_t start = out.size();
    const std::size_t length = TextLength(*hundredths);
    out.resize(start + kFastFixed2Room);
    WriteHundredths(out.data() + start, *hundredths, length, separator_);
    out.resize(start + length);
    return;
  }
  std::array<char, kMaxFixed2Chars> buffer;
  out.append(buffer.data(), WriteFixed2Exactly(buffer.data(), value, separator_));
}

char* NumberFormat::WriteFixed2(char* out, double value) const {
  if (const auto hundredths = RoundedHundredths(value)) {
    const std::size_t length = TextLength(*hundredths);
    WriteHundredths(out, *hundredths, length, separator_);
    return out + length;
  }
  return WriteFixed2Exactly(out, value, separator_);
}

std::string NumberFormat::Fixed2(double value) const {
  std::string out;
  AppendFixed2(out, value);
  return out;
}

std::optional<std::int64_t> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // the default rounding mode rounds halves to even
  if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

double ReadDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  const std::size_t signEnd = number.size();
  bool anyDigit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    std::string fraction;
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') fraction += text[i++];
    if (!fraction.empty()) {
      if (number.size() == signEnd) number += '0';
      number += '.';
      number += fraction;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too many digits for a double: an integer part other than zero overflows, a long fraction
    // underflows.
    const std::string_view integerPart =
        std::string_view(number).substr(signEnd, number.find('.') - signEnd);
    const bool overflow = integerPart.find_first_not_of('0') != std::string_view::npos;
    const double magnitude = overflow ? HUGE_VAL : 0.0;
    return number.front() == '-' ? -magnitude : magnitude;
  }
  return value;
}

void AppendInteger(std::string& out, std::int64_t value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

std::string IntegerText(std::int64_t value) {
  std::string out;
  AppendInteger(out, value);
  return out;
}

}  // namespace morvik
