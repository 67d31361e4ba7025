// Numbers as the program shows and reads them: "as text", "0.00", rounding and reading decimals.
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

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
                      Fixed2Case{-32768 * 0.3, ',', "-9830,40"}));

TEST(Fixed2AppendTest, AppendsAndReplacesOnlyItsOwnPoint) {
  std::string text = "a.b ";
  NumberFormat(',').AppendFixed2(text, 1.5);
  EXPECT_EQ(text, "a.b 1,50");
}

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

struct RoundInt32Case {
  double value;
  std::optional<std::int32_t> expected;
};

class RoundToInt32Test : public ::testing::TestWithParam<RoundInt32Case> {};

TEST_P(RoundToInt32Test, FailsOutsideTheSigned32BitRange) {
  EXPECT_EQ(RoundToInt32(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt32Test,
    ::testing::Values(
        RoundInt32Case{0.5, 0}, RoundInt32Case{1.5, 2}, RoundInt32Case{-2.5, -2},
        RoundInt32Case{2147483647.0, 2147483647}, RoundInt32Case{2147483647.4, 2147483647},
        RoundInt32Case{2147483647.5, std::nullopt}, RoundInt32Case{2147483648.0, std::nullopt},
        RoundInt32Case{4294967295.0, std::nullopt}, RoundInt32Case{-2147483648.0, INT32_MIN},
        // -2147483648.5 lies halfway and its even neighbour is still in range.
        RoundInt32Case{-2147483648.5, INT32_MIN}, RoundInt32Case{-2147483649.0, std::nullopt},
        RoundInt32Case{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

struct ReadCase {
  const char* text;
  double expected;
};

class ReadDecimalNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDecimalNumberTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(ReadDecimalNumber(GetParam().text), GetParam().expected)
      << '"' << GetParam().text << '"';
}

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
