// The program's single place for turning numbers into text and text into numbers.
//
// "as text"        up to 15 significant digits, no trailing zeros, never an exponent, 0 for zero
// "0.00"           two decimals of the exact binary value, halves to even, never a negative zero
// rounded          to the nearest integer, halves to even; a value outside the target is a failure
// read as decimal  leading blanks skipped, optional sign, digits and one "."; 0 without a number
// The decimal separator of the shown texts is the system's, chosen once per session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

class NumberFormat {
 public:
  explicit NumberFormat(char decimalSeparator = '.') : separator_(decimalSeparator) {}

  char DecimalSeparator() const { return separator_; }

  std::string AsText(double value) const;
  void AppendAsText(std::string& out, double value) const;

  // The longest "0.00" text: a sign, the integer digits of the largest double, the separator and
  // two decimals.
  static constexpr std::size_t kMaxFixed2Chars =
      1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;

  std::string Fixed2(double value) const;
  void AppendFixed2(std::string& out, double value) const;
  // Writes the "0.00" text of value at out (at most kMaxFixed2Chars characters) and returns its
  // end, so that a caller can lay out a whole line in a buffer of its own.
  char* WriteFixed2(char* out, double value) const;

 private:
  char separator_;
};

// Rounds half to even; nullopt when the value is not finite or outside the 64-bit range.
std::optional<std::int64_t> RoundHalfEven(double value);

double ReadDecimalNumber(std::string_view text);

// Decimal integer text without allocation of its own.
void AppendInteger(std::string& out, std::int64_t value);
std::string IntegerText(std::int64_t value);

}  // namespace morvik
