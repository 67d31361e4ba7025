#include "text/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace morvik {

namespace {

constexpr int kSignificantDigits = 15;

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
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  if (text == "-0.00") text.remove_prefix(1);
  const std::size_t start = out.size();
  out += text;
  const std::size_t point = out.find('.', start);
  if (point != std::string::npos) out[point] = separator_;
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

std::optional<std::int32_t> RoundToInt32(double value) {
  const auto rounded = RoundHalfEven(value);
  if (!rounded || *rounded < INT32_MIN || *rounded > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*rounded);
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
