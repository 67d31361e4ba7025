// Numbers as the program shows and reads them: "as text", "0.00", rounding and reading decimals.
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace morvik::testing {
namespace {

struct AsTextCase {
  double value;
  char separator;
  const char* expected;
};

class AsTextTest : public ::testing::TestWithParam<AsTextCase> {};

TEST_P(AsTextTest, WritesUpToFifteenSignificantDigitsWithoutExponent) {
  const AsTextCase& c = GetParam();
  EXPECT_EQ(NumberFormat(c.separator).AsText(c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AsTextTest,
    ::testing::Values(
        AsTextCase{0.0, '.', "0"}, AsTextCase{-0.0, '.', "0"}, AsTextCase{-0.0, ',', "0"},
        AsTextCase{1.0, '.', "1"}, AsTextCase{100.0, '.', "100"}, AsTextCase{-2.5, '.', "-2.5"},
        AsTextCase{1.5, ',', "1,5"}, AsTextCase{12345.678, ',', "12345,678"},
        AsTextCase{0.00005, '.', "0.00005"}, AsTextCase{0.00005, ',', "0,00005"},
        AsTextCase{-0.00012, '.', "-0.00012"}, AsTextCase{1e-10, '.', "0.0000000001"},
        // Fifteen significant digits hide the binary representation's noise.
        AsTextCase{0.1, '.', "0.1"}, AsTextCase{0.1 + 0.2, '.', "0.3"},
        AsTextCase{100 * 0.14 + 25, '.', "39"}, AsTextCase{1.0 / 3.0, '.', "0.333333333333333"},
        AsTextCase{2.0 / 3.0, '.', "0.666666666666667"},
        AsTextCase{4294967295.0, '.', "4294967295"},
        AsTextCase{123456789012345678.0, '.', "123456789012346000"},
        AsTextCase{1e20, '.', "100000000000000000000"},
        AsTextCase{99999.99999999999, '.', "100000"}, AsTextCase{1234567.891, '.', "1234567.891"}));

TEST(AsTextAppendTest, AppendsToTheTextBefore) {
  std::string text = "value=";
  NumberFormat(',').AppendAsText(text, 2.25);
  EXPECT_EQ(text, "value=2,25");
}

struct Fixed2Case {
  double value;
  char separator;
  const char* expected;
};

class Fixed2Test : public ::testing::TestWithParam<Fixed2Case> {};

TEST_P(Fixed2Test, WritesTwoDecimals) {
  const Fixed2Case& c = GetParam();
  EXPECT_EQ(NumberFormat(c.separator).Fixed2(c.value), c.expected);
}

// The sign goes when the rounded text is zero, so -0.004 gives "0,00" but -0.005 gives "-0.01".
// The double nearest to 0.005 lies slightly above it and rounds up, while that of 0.015 lies
// slightly below and rounds down to 0.01. Infinities and NaN keep their sign and have no decimals.
INSTANTIATE_TEST_SUITE_P(
    Values, Fixed2Test,
    ::testing::Values(Fixed2Case{0.0, '.', "0.00"}, Fixed2Case{-0.0, '.', "0.00"},
                      Fixed2Case{-0.001, '.', "0.00"}, Fixed2Case{-0.004, ',', "0,00"},
                      Fixed2Case{-0.5, '.', "-0.50"}, Fixed2Case{-1.234, '.', "-1.23"},
                      Fixed2Case{3.14159, '.', "3.14"}, Fixed2Case{12.345678, '.', "12.35"},
                      Fixed2Case{2.5, ',', "2,50"}, Fixed2Case{100 * 0.14 + 25, '.', "39.00"},
                      Fixed2Case{44.999999983243946, '.', "45.00"},
                      Fixed2Case{4294967295.0, '.', "4294967295.00"},
                      Fixed2Case{1e15, '.', "1000000000000000.00"},
                      Fixed2Case{-32768 * 0.3, ',', "-9830,40"},
                      // Odd multiples of 1/8 are exact halves of a hundredth: halves to even.
                      Fixed2Case{0.125, '.', "0.12"}, Fixed2Case{0.375, '.', "0.38"},
                      Fixed2Case{-0.125, ',', "-0,12"},
                      Fixed2Case{1e13 + 0.625, '.', "10000000000000.62"},
                      // The binary value decides, not its shortest decimal text.
                      Fixed2Case{0.005, '.', "0.01"}, Fixed2Case{-0.005, '.', "-0.01"},
                      Fixed2Case{0.015, '.', "0.01"}, Fixed2Case{1.005, '.', "1.00"},
                      Fixed2Case{2.675, '.', "2.67"},
                      Fixed2Case{std::numeric_limits<double>::denorm_min(), '.', "0.00"},
                      Fixed2Case{-std::numeric_limits<double>::denorm_min(), '.', "0.00"},
                      Fixed2Case{0x1p52 / 100, ',', "45035996273704,96"},
                      Fixed2Case{-0x1p53, ',', "-9007199254740992,00"},
                      Fixed2Case{std::numeric_limits<double>::infinity(), ',', "inf"},
                      Fixed2Case{-std::numeric_limits<double>::infinity(), '.', "-inf"},
                      Fixed2Case{std::numeric_limits<double>::quiet_NaN(), '.', "nan"},
                      Fixed2Case{-std::numeric_limits<double>::quiet_NaN(), '.', "-nan"}));

TEST(Fixed2WriteTest, WritesALineIntoTheCallersBuffer) {
  const NumberFormat format(',');
  std::array<char, 3 * NumberFormat::kMaxFixed2Chars> line{};
  char* p = line.data();
  for (const double value : {1.5, -0.004, -12.345}) {
    // WriteFixed2 returns the position after its last character, from which the next text goes on.
    // The buffer has no extra room for the semicolons, but these short values leave plenty.
    p = format.WriteFixed2(p, value);
    *p++ = ';';
  }
  EXPECT_EQ(std::string_view(line.data(), p), "1,50;0,00;-12,35;");
}

// The fast conversion against the exact one over many values. kFixed2CheckCount is set by the
// test build: fewer under the sanitizers, which run many times slower.
constexpr std::int64_t kFixed2CheckCount = MORVIK_FIXED2_CHECK_COUNT;

// std::to_chars rounds the exact binary value to two decimals, halves to even; the program's
// rules on top: no negative zero, its separator.
std::string ExactFixed2(double value, char separator) {
  // The longest finite double needs 313 characters here, so to_chars cannot run out of room and
  // its error code need not be read.
  std::array<char, 400> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string text(buffer.data(), result.ptr);
  // Looking at the finished text catches negative zero itself and also small negative values that
  // round to it, such as -0.001.
  if (text == "-0.00") text.erase(0, 1);
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// The lowest double has the longest text: a sign, 309 digits, the separator and two decimals, 313
// characters in all. The bound must equal this length, so a larger constant fails the test as well
// as a smaller one.
TEST(Fixed2WriteTest, TheLongestTextFillsTheBoundExactly) {
  // A buffer of exactly the bound on the heap, where the sanitizer build sees one byte more.
  std::vector<char> buffer(NumberFormat::kMaxFixed2Chars);
  const double lowest = std::numeric_limits<double>::lowest();
  const char* end = NumberFormat(',').WriteFixed2(buffer.data(), lowest);
  ASSERT_EQ(static_cast<std::size_t>(end - buffer.data()), NumberFormat::kMaxFixed2Chars);
  EXPECT_EQ(std::string_view(buffer.data(), end), ExactFixed2(lowest, ','));
}

// Draws test values from a seeded generator, so a failing run can be repeated with the same
// library. Every draw advances the generator: adding or reordering calls changes all values that
// follow.
class Fixed2Draw {
 public:
  explicit Fixed2Draw(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    // Both ends are included.
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }
  bool Coin() { return (random_() & 1) != 0; }
  double Signed(double magnitude) { return Coin() ? -magnitude : magnitude; }
  // A whole number of up to maxBits bits, each length as likely as another.
  std::int64_t Whole(int maxBits) {
    // The length is drawn first, since evenly drawn whole numbers would nearly all be close to the
    // maximum. The shift then keeps that many top bits: a length of 3 gives 0 to 7. At least one
    // bit is drawn because a shift by 64 is undefined, and maxBits must stay below 64 for the
    // result to fit the signed type.
    const int bits = static_cast<int>(Between(1, maxBits));
    return static_cast<std::int64_t>(random_() >> (64 - bits));
  }
  // A positive value moved by a few units in the last place.
  double Nudged(double positive, std::int64_t maxSteps) {
    // Neighbouring positive doubles have neighbouring bit patterns, so adding n to the pattern
    // moves the value by n representable steps. A negative n wraps around in the unsigned type and
    // so subtracts. The value must be more than maxSteps steps away from zero, or the pattern
    // would wrap too.
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(positive) +
                                 static_cast<std::uint64_t>(Between(-maxSteps, maxSteps)));
  }
  // A raw field value as the frame readers give it: 8, 16, 24 or 32 bits, signed or not.
  double Raw() {
    const int bits = 8 * static_cast<int>(Between(1, 4));
    const std::uint64_t field = random_() >> (64 - bits);
    if (!Coin()) return static_cast<double>(field);
    // Extends the sign of a field of any width: flipping the sign bit and subtracting its weight
    // maps the upper half to negative numbers. With 8 bits, 0xFF becomes 0x7F, and 127 - 128 is
    // -1; 0x7F becomes 0xFF, and 255 - 128 is 127.
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    return static_cast<double>(static_cast<std::int64_t>(field ^ sign) -
                               static_cast<std::int64_t>(sign));
  }

 private:
  std::mt19937_64 random_;
};

// The three steps stay separate because each rounds: folding multiply and divide into one factor
// could give a slightly different double.
struct Scaling {
  double multiply;
  double divide;
  double add;
};

// The scalings of the channel table, applied as the decoder does: raw * multiply / divide + add.
constexpr std::array<Scaling, 12> kDecoderScalings{{{1.0, 1.0, 0.0},
                                                    {1.0, 1000.0, 0.0},
                                                    {1.0, 100.0, 0.0},
                                                    {1.0, 16384.0, 0.0},
                                                    {0.5, 10.0, 0.0},
                                                    {0.005237, 1.0, 0.0},
                                                    {0.003988, 1.0, 0.0},
                                                    {0.005865, 1.0, 0.0},
                                                    {0.0125, 1.0, 0.0},
                                                    {0.14, 1.0, 25.0},
                                                    {256.0 / 6300.0, 65536.0, 0.0},
                                                    {0.3, 1.0, 0.0}}};

// A plain function pointer is enough, as the lambdas in the table capture nothing and take their
// state from the Fixed2Draw.
struct Fixed2Family {
  const char* name;
  double (*draw)(Fixed2Draw&);
};

// The position in this table is the test parameter and part of the seed, so inserting a family in
// the middle changes the values of those after it. A new family also takes its share of the total
// count from the others. The random bit patterns include infinities and NaNs.
const Fixed2Family kFixed2Families[] = {
    {"random bit patterns", [](Fixed2Draw& d) { return std::bit_cast<double>(d.Bits()); }},
    {"random significands of binary exponents -20 to 50",
     [](Fixed2Draw& d) {
       // The shift leaves 52 random bits, as many as a double stores of its significand, so the
       // result is at least 1 and below 2 and is computed without rounding.
       const double significand = 1.0 + static_cast<double>(d.Bits() >> 12) * 0x1p-52;
       return d.Signed(std::ldexp(significand, static_cast<int>(d.Between(-20, 50))));
     }},
    {"tiny and subnormal values",
     [](Fixed2Draw& d) {
       // An exponent field of 0 gives zero or a subnormal value. The largest one, 1000, stays
       // below 2^-22, so every value of this family must come out as "0.00", whatever its sign.
       const std::uint64_t exponentField = static_cast<std::uint64_t>(d.Between(0, 1000));
       return d.Signed(std::bit_cast<double>((exponentField << 52) | (d.Bits() >> 12)));
     }},
    {"scaled raw fields",
     [](Fixed2Draw& d) {
       // The upper limit is the last index of kDecoderScalings and has to follow the size of that
       // table.
       const Scaling& s = kDecoderScalings[static_cast<std::size_t>(d.Between(0, 11))];
       return d.Raw() * s.multiply / s.divide + s.add;
     }},
    {"field magnitudes and headings",
     [](Fixed2Draw& d) {
       // Scales a signed 16-bit value by 0.5 / 10, as one row of kDecoderScalings does, which
       // gives -1638.4 to 1638.35.
       const auto axis = [&d] { return static_cast<double>(d.Between(-32768, 32767)) * 0.5 / 10; };
       const double x = axis();
       const double y = axis();
       const double z = axis();
       if (d.Coin()) return std::sqrt(x * x + y * y + z * z);
       // With y at 0 the division gives an infinity, whose arc tangent is a quarter turn: the
       // result is 0 for a positive x and 180 for a negative one. With both at 0 it is NaN, which
       // both conversions must write alike.
       return (y < 0 ? 270.0 : 90.0) - (std::atan(x / y) * 180) / std::numbers::pi;
     }},
    {"halves of a hundredth, a few units in the last place away",
     [](Fixed2Draw& d) {
       // A drawn 12 gives 12.5 / 100 = 0.125. Most such quotients are not exact in binary, so the
       // nearest double already lies on one side of the half, and the nudge tries both sides.
       const double half = (static_cast<double>(d.Whole(52)) + 0.5) / 100;
       return d.Signed(d.Nudged(half, 4));
     }},
    {"odd multiples of 1/8 and their neighbours",
     [](Fixed2Draw& d) {
       // An odd number of eighths is an exact half of a hundredth, since 100 / 8 is 12.5: 3 / 8 is
       // 37.5 hundredths. Setting the lowest bit makes the number odd, and 48 bits leave room for
       // the eighths to be exact. The unmoved values test the rounding to even, their neighbours
       // the rounding up or down.
       const double eighths = static_cast<double>(d.Whole(48) | 1) / 8;
       return d.Signed(d.Coin() ? eighths : d.Nudged(eighths, 2));
     }},
    // Where the fast conversion hands over to the exact one, and where it would become wrong.
    {"around 2^52 / 100 and 2^53 / 100",
     [](Fixed2Draw& d) {
       // The nudge of up to 4096 steps puts values on both sides of each limit.
       return d.Signed(d.Nudged(d.Coin() ? 0x1p52 / 100 : 0x1p53 / 100, 4096));
     }},
    {"around 0.005", [](Fixed2Draw& d) { return d.Signed(d.Nudged(0.005, 128)); }},
};

class Fixed2ExactTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Fixed2ExactTest, AgreesWithTheExactConversion) {
  const Fixed2Family& family = kFixed2Families[GetParam()];
  const std::int64_t count = kFixed2CheckCount / std::ssize(kFixed2Families);
  // Each family has a fixed seed of its own, so its values do not depend on which other families
  // run.
  Fixed2Draw draw(0x5eed'0000 + GetParam());
  const std::array<NumberFormat, 2> formats{NumberFormat('.'), NumberFormat(',')};
  std::array<char, NumberFormat::kMaxFixed2Chars> buffer{};
  std::string appended;
  int failures = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double value = family.draw(draw);
    // The lowest bit of i chooses the separator and the next one the way of writing, so four
    // values in a row cover all combinations: i = 2 takes the point and AppendFixed2, i = 3 the
    // comma and AppendFixed2.
    const NumberFormat& format = formats[static_cast<std::size_t>(i & 1)];
    const std::string expected = ExactFixed2(value, format.DecimalSeparator());
    // Both ways of writing with both separators, each value one way.
    std::string_view written;
    if ((i & 2) == 0) {
      written = std::string_view(buffer.data(), format.WriteFixed2(buffer.data(), value));
    } else {
      // The number is appended behind two characters, which substr then cuts off. Assigning anew
      // keeps the texts of earlier rounds out.
      appended = "x;";
      format.AppendFixed2(appended, value);
      written = std::string_view(appended).substr(2);
    }
    if (written == expected) continue;
    // Only the first ten failures are printed, but all are counted for the check at the end.
    // Hexfloat shows the exact double, which a short decimal text could hide.
    if (++failures <= 10) {
      ADD_FAILURE() << family.name << ": " << std::hexfloat << value << " gives \"" << written
                    << "\", exactly \"" << expected << '"';
    }
  }
  EXPECT_EQ(failures, 0) << family.name << ", of " << count;
}

// Range leaves out its end, so the parameters are exactly the indices of the table.
INSTANTIATE_TEST_SUITE_P(Families, Fixed2ExactTest,
                         ::testing::Range<std::size_t>(0, std::size(kFixed2Families)));

TEST(Fixed2AppendTest, AppendsAndReplacesOnlyItsOwnPoint) {
  std::string text = "a.b ";
  NumberFormat(',').AppendFixed2(text, 1.5);
  EXPECT_EQ(text, "a.b 1,50");
}

// An empty expected value means that the result has no std::int64_t: 1e18 still fits, 1e19 is
// beyond the limit of about 9.22e18, and infinities and NaN have no whole number.
struct RoundCase {
  double value;
  std::optional<std::int64_t> expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfEvenTest,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                      RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                      RoundCase{2.4999999, 2}, RoundCase{2.5000001, 3}, RoundCase{-7.6, -8},
                      RoundCase{4294967295.0, 4294967295LL}, RoundCase{1e18, 1000000000000000000LL},
                      RoundCase{1e19, std::nullopt}, RoundCase{-1e19, std::nullopt},
                      RoundCase{std::numeric_limits<double>::infinity(), std::nullopt},
                      RoundCase{-std::numeric_limits<double>::infinity(), std::nullopt},
                      RoundCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

struct ReadCase {
  const char* text;
  double expected;
};

class ReadDecimalNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDecimalNumberTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(ReadDecimalNumber(GetParam().text), GetParam().expected)
      << '"' << GetParam().text << '"';
}

// Reading skips leading blanks and ends at the first character that does not continue the number.
// Only a point starts decimals, so "-97,5" gives -97, and an exponent is not read, so "1e5" gives
// 1. The sign must touch the number: "- 5" gives 0, as does any text without leading digits.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadDecimalNumberTest,
    ::testing::Values(ReadCase{"12.5", 12.5}, ReadCase{"   12.5", 12.5}, ReadCase{" 12.5abc", 12.5},
                      ReadCase{"-97,5", -97.0}, ReadCase{"+3", 3.0}, ReadCase{"  -0012.50x", -12.5},
                      ReadCase{".5", 0.5}, ReadCase{"-.5", -0.5}, ReadCase{"5.", 5.0},
                      ReadCase{"1.2.3", 1.2}, ReadCase{"1e5", 1.0}, ReadCase{"1.5E3", 1.5},
                      ReadCase{"", 0.0}, ReadCase{"   ", 0.0}, ReadCase{"abc", 0.0},
                      ReadCase{"-", 0.0}, ReadCase{".", 0.0}, ReadCase{"- 5", 0.0},
                      ReadCase{"x12", 0.0}, ReadCase{"-52.25;7", -52.25},
                      ReadCase{"4294967295", 4294967295.0}));

TEST(ReadDecimalNumberTest, NegativeZeroTextReadsAsZero) {
  EXPECT_EQ(ReadDecimalNumber("-0"), 0.0);
  EXPECT_EQ(ReadDecimalNumber("-abc"), 0.0);
}

// INT64_MIN has no positive counterpart, so an implementation that negates first would overflow on
// it. 4294967295 shows that the value is not cut to 32 signed bits.
TEST(IntegerTextTest, WritesDecimalIntegers) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-42), "-42");
  EXPECT_EQ(IntegerText(4294967295LL), "4294967295");
  EXPECT_EQ(IntegerText(INT64_MIN), "-9223372036854775808");
  std::string text = "n=";
  AppendInteger(text, 7);
  EXPECT_EQ(text, "n=7");
}

}  // namespace
}  // namespace morvik::testing
