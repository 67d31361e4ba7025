// SignalSamples: one entry per key in order of first arrival, the larger level kept and written
// back as a number.
#include "signal/signal_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace morvik {
namespace {

using Entries = std::vector<std::string>;

// Both parts are texts, since Merge gets the level as it was written and reads the number itself.
struct Sample {
  std::string key;
  std::string level;
};

struct MergeCase {
  const char* name;
  char decimalSeparator;
  std::vector<Sample> samples;
  Entries expected;
};

class SignalSamplesMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SignalSamplesMergeTest, KeepsTheLargerLevelPerKey) {
  const MergeCase& c = GetParam();
  const NumberFormat format(c.decimalSeparator);
  SignalSamples samples;
  // Order matters: the first sample of a key sets its place, and later ones can only replace its
  // level.
  for (const Sample& s : c.samples) samples.Merge(s.key, s.level, format);
  EXPECT_EQ(samples.Entries(), c.expected);
  EXPECT_EQ(samples.Size(), c.expected.size());
}

// A level is rewritten only when it is strictly larger, so -97.5 leaves -97.50 as written.
// LevelWithoutNumberIsZero goes both ways: weak counts as 0, so -1 does not replace it and the
// text stays, while n/a as 0 beats -1 and is written as 0. The level 1e5 reads as 1, since its
// number ends at the e.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignalSamplesMergeTest,
    ::testing::Values(
        MergeCase{"NewKeyIsAppendedAsWritten", '.', {{"t", " -98.50"}}, {"t; -98.50"}},
        MergeCase{"LargerLevelIsWrittenFromItsNumber",
                  '.',
                  {{"t", "-98.5"}, {"t", "-97.500"}},
                  {"t;-97.5"}},
        MergeCase{"SmallerLevelIsIgnored", '.', {{"t", "-97.50"}, {"t", "-99"}}, {"t;-97.50"}},
        MergeCase{"EqualLevelLeavesTheTextAsWritten",
                  '.',
                  {{"t", "-97.50"}, {"t", " -97.5"}},
                  {"t;-97.50"}},
        MergeCase{"KeysAreExactTexts",
                  '.',
                  {{"t", "-5"}, {"T", "-4"}, {"t ", "-3"}, {" t", "-2"}, {"", "-1"}},
                  {"t;-5", "T;-4", "t ;-3", " t;-2", ";-1"}},
        MergeCase{"ReplacedEntryKeepsItsPlace",
                  '.',
                  {{"a", "-3"}, {"b", "-2"}, {"a", "-1"}},
                  {"a;-1", "b;-2"}},
        MergeCase{"LevelWithoutNumberIsZero",
                  '.',
                  {{"t", "weak"}, {"t", "-1"}, {"u", "-1"}, {"u", "n/a"}},
                  {"t;weak", "u;0"}},
        MergeCase{"NumberIsReadWithoutExponent", '.', {{"t", "0"}, {"t", "1e5"}}, {"t;1"}},
        MergeCase{"FifteenSignificantDigits",
                  '.',
                  {{"t", "-1"}, {"t", "-0.123456789012345678"}},
                  {"t;-0.123456789012346"}},
        MergeCase{"NoExponentForSmallLevels", '.', {{"t", "-1"}, {"t", "0.00005"}}, {"t;0.00005"}},
        MergeCase{"CommaSeparatorWritesTheReplacedLevelWithAComma",
                  ',',
                  {{"t", "-98.5"}, {"t", "-97.25"}},
                  {"t;-97,25"}},
        // The comma of an entry ends its number: -97,25 reads as -97, so -97.1 is not larger.
        MergeCase{"CommaInAnEntryEndsItsNumber",
                  ',',
                  {{"t", "-98.5"}, {"t", "-97.25"}, {"t", "-97.1"}, {"u", "-3,5"}, {"u", "-3.2"}},
                  {"t;-97,25", "u;-3,5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignalSamplesTest, LevelTextIsEverythingAfterTheFirstSemicolon) {
  EXPECT_EQ(SignalSamples::LevelText("t;-97.5"), "-97.5");
  EXPECT_EQ(SignalSamples::LevelText("t;"), "");
  EXPECT_EQ(SignalSamples::LevelText("t"), "");
  EXPECT_EQ(SignalSamples::LevelText("t;a;b"), "a;b");
}

TEST(SignalSamplesTest, HoldsMoreThan32767Entries) {
  const NumberFormat format('.');
  SignalSamples samples;
  // 40,000 is beyond 32,767, the largest signed 16-bit number, so an index of that width would not
  // reach the last entries.
  constexpr int kCount = 40000;
  for (int i = 0; i < kCount; ++i) samples.Merge("k" + std::to_string(i), "-100", format);
  // Merging into the last and the first key shows that both are still found: the size stays 40,000
  // and their levels change in place.
  samples.Merge("k39999", "-50", format);
  samples.Merge("k0", "-50", format);
  ASSERT_EQ(samples.Size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(samples.Entries().front(), "k0;-50");
  EXPECT_EQ(samples.Entries()[32767], "k32767;-100");
  EXPECT_EQ(samples.Entries().back(), "k39999;-50");
}

// The entry of a second is the first whose first 19 characters are the time's, whatever the order
// of the samples, the entry tried first, or short keys whose first 19 characters run into a level
// that a later merge rewrites.
TEST(SignalSamplesTest, FirstOfTimeIsTheFirstEntryOfTheSameNineteenCharacters) {
  const NumberFormat format('.');
  // Nine samples give eight entries, because the second 2026-03-14 10:21 goes into entry 3 and
  // turns its level from -9 into 7. Entry 1, 10:21:00.5, stands before the exact 10:21:00, so it
  // is the one found for that second.
  const std::vector<Sample> merged = {
      {"2026-03-14 10:21:05", "-120"},   {"2026-03-14 10:21:00.5", "-119"},
      {"2026-03-14 10:21:00", "-118"},   {"2026-03-14 10:21", "-9"},
      {"2026-03-14 10:21:01", "-117"},   {"2026-03-14 10:2", "-1"},
      {"2026-03-14 10:21:01.9", "-116"}, {"2026-03-14 10:21", "7"},
      {"2026-03-14 10:21:07", "-115"},
  };
  SignalSamples samples;
  for (const Sample& sample : merged) samples.Merge(sample.key, sample.level, format);
  // A plain search from the front, the yardstick for FirstOfTime. The time is cut to 19
  // characters, so a trailing UTC does not matter; a shorter entry is compared whole, and an empty
  // time matches none.
  const auto scan = [&samples](std::string_view time) -> std::optional<std::size_t> {
    time = time.substr(0, 19);
    for (std::size_t i = 0; i < samples.Size(); ++i) {
      if (std::string_view(samples.Entries()[i]).substr(0, 19) == time) return i;
    }
    return std::nullopt;
  };
  // After the rewrite 10:21;7 has to be found and 10:21;-9 no longer. No entry exists for
  // 10:21:09.
  for (const char* time : {"2026-03-14 10:21:00", "2026-03-14 10:21:01 UTC", "2026-03-14 10:21:05",
                           "2026-03-14 10:21:07", "2026-03-14 10:21;7", "2026-03-14 10:21;-9",
                           "2026-03-14 10:2;-1", "2026-03-14 10:21:09", ""}) {
    // The second argument must not change the answer, so each position is tried, including Size(),
    // one past the last entry.
    for (std::size_t near = 0; near <= samples.Size(); ++near)
      EXPECT_EQ(samples.FirstOfTime(time, near), scan(time)) << time << " near " << near;
  }
  EXPECT_EQ(samples.FirstOfTime("2026-03-14 10:21;7"), 3u);  // the rewritten level
}

}  // namespace
}  // namespace morvik
