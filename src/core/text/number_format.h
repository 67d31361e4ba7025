// The program's single place for turning numbers into text and text into numbers.
//
// "as text"        up to 15 significant digits, no trailing zeros, never an exponent, 0 for zero
// "0.00"           two decimals, never a negative zero
// rounded          to the nearest integer, halves to even; a value outside the target is a failure
// read as decimal  leading blanks skipped, optional sign, digits and one "."; 0 when no number
// stands The decimal separator of the shown texts is the system's, chosen once per session.
#pragma once

#include <cstdint>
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

  std::string Fixed2(double value) const;
  void AppendFixed2(std::string& out, double value) const;

 private:
  char separator_;
};

// Rounds half to even; nullopt when the value is not finite or outside the 64-bit range.
std::optional<std::int64_t> RoundHalfEven(double value);

// Rounds half to even into a signed 32-bit integer; nullopt outside its range.
std::optional<std::int32_t> RoundToInt32(double value);

double ReadDecimalNumber(std::string_view text);

// Decimal integer text without allocation of its own.
void AppendInteger(std::string& out, std::int64_t value);
std::string IntegerText(std::int64_t value);

}  // namespace morvik
