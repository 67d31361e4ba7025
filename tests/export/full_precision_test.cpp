// Numbers at full precision: exactly the text of std::to_chars, which is the shortest that reads
// back as the same double, also where an integer takes a way of its own.
#include "export/full_precision.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace morvik::testing {
namespace {

std::string ToChars(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string FullPrecision(double value) {
  std::string text;
  AppendFullPrecision(text, value);
  return text;
}

TEST(FullPrecisionTest, IsTheTextOfToCharsForIntegersOfEveryShape) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                10.0,
                                100.0,
                                1000.0,
                                100000.0,
                                1000000.0,
                                -1000000.0,
                                1200000.0,
                                12000000.0,
                                123000000.0,
                                4294967295.0,
                                1773483660.0,
                                1e15,
                                9007199254740991.0,
                                9007199254740992.0,
                                -9007199254740993.0,
                                1e16,
                                1e22,
                                1e300};
  for (double power = 1; power < 1e17; power *= 10) {
    for (const double digit : {1.0, 2.0, 5.0, 9.0, 12.0, 99.0, 101.0}) {
      values.push_back(digit * power);
      values.push_back(-digit * power);
    }
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const auto bits = static_cast<std::int64_t>(random() >> (random() % 64));
    values.push_back(static_cast<double>(i % 2 == 0 ? bits : -bits));
  }
  for (const double value : values) ASSERT_EQ(FullPrecision(value), ToChars(value)) << value;
  EXPECT_EQ(FullPrecision(1000000.0), "1e+06");
  EXPECT_EQ(FullPrecision(266400.0), "266400");
  EXPECT_EQ(FullPrecision(-0.0), "-0");
}

TEST(FullPrecisionTest, ReadsBackAsTheSameDoubleWithTheFewestDigits) {
  for (const double value : {8.121, 0.015711000000000003, -0.5, 1e-05, 0.1 + 0.2, 359.9713193682345,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(), -2.2250738585072014e-308}) {
    const std::string text = FullPrecision(value);
    EXPECT_EQ(text, ToChars(value));
    EXPECT_LE(text.size(), kMostFullPrecisionChars);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
  }
  EXPECT_EQ(FullPrecision(1e-05), "1e-05");
  EXPECT_EQ(FullPrecision(8.121), "8.121");
}

}  // namespace
}  // namespace morvik::testing
