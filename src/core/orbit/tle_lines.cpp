#include "orbit/tle_lines.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>

namespace morvik {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string ColumnsText(std::size_t first, std::size_t last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

int DaysInYear(int year) {
  return std::chrono::year{year}.is_leap() ? 366 : 365;
}

std::int64_t DaysFrom1970(int year) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / January / 1}.time_since_epoch().count();
}

// A text of digits, one "." at most and an optional leading sign, as a double.
std::optional<double> PlainDecimal(std::string_view text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || std::count(digits.begin(), digits.end(), '.') > 1 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return IsDigit(c) || c == '.'; }) ||
      !std::any_of(digits.begin(), digits.end(), IsDigit))
    return std::nullopt;
  // from_chars wants a digit before the point.
  std::string number(digits.front() == '.' ? "0" : "");
  number.append(digits);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return negative ? -value : value;
}

// Digits after a decimal point, as the fraction they write.
double Fraction(std::string_view digits) {
  std::string number(".");
  number.append(digits);
  return PlainDecimal(number).value_or(0);
}

// Reads the fields of one line and keeps the first thing wrong with it; a value read after that
// is 0 and no longer matters.
class FieldReader {
 public:
  FieldReader(std::string_view line, std::int64_t number) : line_(line), number_(number) {}

  const std::optional<TleProblem>& Problem() const { return problem_; }
  void Refuse(std::string why) {
    if (!problem_) problem_ = TleProblem{number_, std::move(why)};
  }

  void Blank(std::size_t column) {
    const char c = line_[column - 1];
    if (c != ' ')
      Refuse("column " + std::to_string(column) + " should be blank; it holds \"" +
             std::string(1, c) + "\"");
  }

  // Up to 5 digits, or a letter and 4 digits for the numbers from 100000 on (Alpha-5: A to Z
  // without I and O are 10 to 33).
  std::int64_t CatalogueNumber(std::size_t first, std::size_t last) {
    const std::string_view text = Field(first, last);
    std::string_view digits = Unpadded(text);
    std::int64_t tenThousands = 0;
    const char lead = digits.empty() ? ' ' : digits.front();
    if (text.front() == lead && lead >= 'A' && lead <= 'Z' && lead != 'I' && lead != 'O') {
      tenThousands = 10 + (lead - 'A') - (lead > 'I') - (lead > 'O');
      digits.remove_prefix(1);
    }
    const std::optional<std::int64_t> number = WholeNumber(digits);
    if (!number) {
      Mismatch("catalogue number", first, last, "a catalogue number (5 digits, or a letter and 4)");
      return 0;
    }
    return tenThousands * 10000 + *number;
  }

  // Blanks, then digits; all blanks read as 0.
  std::int64_t Count(std::size_t first, std::size_t last, std::string_view what) {
    const std::string_view digits = Unpadded(Field(first, last));
    if (digits.empty()) return 0;
    const std::optional<std::int64_t> number = WholeNumber(digits);
    if (!number) Mismatch(what, first, last, "a whole number");
    return number.value_or(0);
  }

  // A decimal number within lowest to highest, right-aligned in its columns.
  double Decimal(std::size_t first, std::size_t last, std::string_view what, double lowest,
                 double highest, std::string_view expected) {
    const std::optional<double> value = PlainDecimal(Unpadded(Field(first, last)));
    if (!value || *value < lowest || *value > highest) {
      Mismatch(what, first, last, expected);
      return 0;
    }
    return *value;
  }

  // Digits after a decimal point the format leaves out: "1859667" is 0.1859667.
  double ImpliedPoint(std::size_t first, std::size_t last, std::string_view what) {
    const std::string_view digits = Field(first, last);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) {
      Mismatch(what, first, last,
               std::to_string(digits.size()) + " digits after an implied decimal point");
      return 0;
    }
    return Fraction(digits);
  }

  // A sign, 5 digits of a mantissa after an implied decimal point, and the exponent's sign and
  // digit: " 28098-4" is 0.28098e-4. Blanks stand for the plus signs and leading zeros.
  double ImpliedPointAndExponent(std::size_t first, std::size_t last, std::string_view what) {
    const std::string_view text = Field(first, last);
    const char sign = text[0];
    std::string mantissa(text.substr(1, 5));
    for (char& c : mantissa) {
      if (c != ' ') break;
      c = '0';
    }
    const char exponentSign = text[6] == ' ' ? '+' : text[6];
    const char exponent = text[7];
    if ((sign != ' ' && sign != '+' && sign != '-') ||
        !std::all_of(mantissa.begin(), mantissa.end(), IsDigit) ||
        (exponentSign != '+' && exponentSign != '-') || !IsDigit(exponent)) {
      Mismatch(what, first, last,
               "a mantissa and exponent with an implied decimal point, such as \" 28098-4\"");
      return 0;
    }
    std::string number(sign == '-' ? "-0." : "0.");
    number.append(mantissa).append(1, 'e').append(1, exponentSign).append(1, exponent);
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
  }

  std::string_view Field(std::size_t first, std::size_t last) const {
    return line_.substr(first - 1, last - first + 1);
  }

  void Mismatch(std::string_view what, std::size_t first, std::size_t last,
                std::string_view expected) {
    Refuse("the " + std::string(what) + " in " + ColumnsText(first, last) + ", \"" +
           std::string(Field(first, last)) + "\", is not " + std::string(expected));
  }

 private:
  static std::string_view Unpadded(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
  }

  static std::optional<std::int64_t> WholeNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), IsDigit))
      return std::nullopt;
    std::int64_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
  }

  std::string_view line_;
  std::int64_t number_;
  std::optional<TleProblem> problem_;
};

// The line without the blanks after it, of the right length, with its line number and a valid
// checksum; or why not.
std::optional<TleProblem> CheckLine(std::string_view line, std::int64_t number, char lineDigit) {
  const auto refuse = [&](std::string why) { return TleProblem{number, std::move(why)}; };
  if (line.size() < 2 || line[0] != lineDigit || line[1] != ' ')
    return refuse("line " + std::string(1, lineDigit) + " of an element set begins with \"" +
                  std::string(1, lineDigit) + " \"");
  if (line.size() != kTleLineColumns)
    return refuse("a TLE line has " + std::to_string(kTleLineColumns) + " columns; this one has " +
                  std::to_string(line.size()));
  int sum = 0;
  for (const char c : line.substr(0, kTleLineColumns - 1)) sum += IsDigit(c) ? c - '0' : c == '-';
  const char given = line[kTleLineColumns - 1];
  if (!IsDigit(given))
    return refuse("column 69 holds \"" + std::string(1, given) + "\", not the checksum digit");
  if (given - '0' != sum % 10)
    return refuse("the checksum is " + std::to_string(sum % 10) + " but column 69 holds " +
                  std::string(1, given));
  return std::nullopt;
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
  const std::size_t last = line.find_last_not_of(" \t");
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

void ReadEpoch(FieldReader& reader, TwoLineElements& elements) {
  const std::string_view year = reader.Field(19, 20);
  if (!IsDigit(year[0]) || !IsDigit(year[1])) {
    reader.Mismatch("epoch year", 19, 20, "two digits");
    return;
  }
  const int twoDigits = (year[0] - '0') * 10 + (year[1] - '0');
  elements.epochYear = twoDigits < 57 ? 2000 + twoDigits : 1900 + twoDigits;
  const int days = DaysInYear(elements.epochYear);
  const std::string expected = "a day of " + std::to_string(elements.epochYear) +
                               " and its fraction, from 1 to under " + std::to_string(days + 1);
  const std::string_view text = reader.Field(21, 32);
  const std::size_t point = text.find('.');
  const std::size_t firstDigit = text.find_first_not_of(' ');
  if (point == std::string_view::npos || firstDigit >= point || point - firstDigit > 3) {
    reader.Mismatch("epoch day", 21, 32, expected);
    return;
  }
  const std::string_view whole = text.substr(firstDigit, point - firstDigit);
  const std::string_view fraction = text.substr(point + 1);
  const bool digitsOnly = std::all_of(whole.begin(), whole.end(), IsDigit) && !fraction.empty() &&
                          std::all_of(fraction.begin(), fraction.end(), IsDigit);
  int day = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), day);
  if (!digitsOnly || day < 1 || day > days) {
    reader.Mismatch("epoch day", 21, 32, expected);
    return;
  }
  const double partOfDay = Fraction(fraction);
  elements.epochDay = PlainDecimal(text.substr(firstDigit)).value_or(0);
  // Whole seconds exactly, then the part of the day.
  elements.epoch =
      static_cast<double>((DaysFrom1970(elements.epochYear) + day - 1) * 86400) + partOfDay * 86400;
}

}  // namespace

std::variant<TwoLineElements, TleProblem> ReadElementLines(std::string_view line1,
                                                           std::int64_t line1Number,
                                                           std::string_view line2,
                                                           std::int64_t line2Number) {
  line1 = WithoutTrailingBlanks(line1);
  line2 = WithoutTrailingBlanks(line2);
  if (auto problem = CheckLine(line1, line1Number, '1')) return *problem;
  if (auto problem = CheckLine(line2, line2Number, '2')) return *problem;

  TwoLineElements elements;
  FieldReader first(line1, line1Number);
  elements.catalogueNumber = first.CatalogueNumber(3, 7);
  elements.classification = line1[7];
  first.Blank(9);
  elements.designator = std::string(first.Field(10, 17));
  elements.designator.erase(elements.designator.find_last_not_of(' ') + 1);
  elements.designator.erase(0, elements.designator.find_first_not_of(' '));
  first.Blank(18);
  ReadEpoch(first, elements);
  first.Blank(33);
  elements.meanMotionDot = first.Decimal(34, 43, "first derivative of the mean motion", -1, 1,
                                         "a number from -1 to 1, such as \" .00001234\"");
  first.Blank(44);
  elements.meanMotionDdot =
      first.ImpliedPointAndExponent(45, 52, "second derivative of the mean motion");
  first.Blank(53);
  elements.bstar = first.ImpliedPointAndExponent(54, 61, "drag term (BSTAR)");
  first.Blank(62);
  const char ephemeris = line1[62];
  if (ephemeris != ' ' && !IsDigit(ephemeris)) first.Mismatch("ephemeris type", 63, 63, "a digit");
  elements.ephemerisType = IsDigit(ephemeris) ? ephemeris - '0' : 0;
  first.Blank(64);
  elements.elementSetNumber = static_cast<int>(first.Count(65, 68, "element set number"));
  if (first.Problem()) return *first.Problem();

  FieldReader second(line2, line2Number);
  const std::int64_t catalogueNumber = second.CatalogueNumber(3, 7);
  if (!second.Problem() && catalogueNumber != elements.catalogueNumber)
    second.Refuse("the catalogue number " + std::string(second.Field(3, 7)) + " differs from " +
                  std::string(first.Field(3, 7)) + " of line 1");
  second.Blank(8);
  constexpr std::string_view kHalfCircle = "a number of degrees from 0 to 180";
  constexpr std::string_view kFullCircle = "a number of degrees from 0 to 360";
  elements.inclination = second.Decimal(9, 16, "inclination", 0, 180, kHalfCircle);
  second.Blank(17);
  elements.rightAscension =
      second.Decimal(18, 25, "right ascension of the ascending node", 0, 360, kFullCircle);
  second.Blank(26);
  elements.eccentricity = second.ImpliedPoint(27, 33, "eccentricity");
  second.Blank(34);
  elements.argumentOfPerigee = second.Decimal(35, 42, "argument of perigee", 0, 360, kFullCircle);
  second.Blank(43);
  elements.meanAnomaly = second.Decimal(44, 51, "mean anomaly", 0, 360, kFullCircle);
  second.Blank(52);
  elements.meanMotion =
      second.Decimal(53, 63, "mean motion", 0, 1e9, "a number of revolutions per day above 0");
  if (!second.Problem() && elements.meanMotion <= 0)
    second.Mismatch("mean motion", 53, 63, "a number of revolutions per day above 0");
  elements.revolutionNumber = second.Count(64, 68, "revolution number");
  if (second.Problem()) return *second.Problem();
  return elements;
}

}  // namespace morvik
