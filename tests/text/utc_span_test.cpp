// The span of times the archive is opened for, as typed: each bound as precise as it is written,
// covering the whole day, minute or second it names.
#include "text/utc_span.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvik {
namespace {

constexpr std::int64_t k20260314 = 1'773'446'400'000;  // 2026-03-14 00:00:00 UTC
constexpr std::int64_t kDay = 86'400'000;

struct SpanCase {
  std::vector<std::string> words;
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> to;
  std::string name;
};

TEST(ReadUtcSpan, EachBoundCoversWhatItNames) {
  const SpanCase cases[] = {
      {{}, std::nullopt, std::nullopt, ""},
      {{"2026-03-14"}, k20260314, std::nullopt, "2026-03-14"},
      {{"2026-03-14", "2026-03-15"}, k20260314, k20260314 + 2 * kDay - 1, "2026-03-14_2026-03-15"},
      {{"2026-03-14 10:21", "2026-03-14 10:35"},
       k20260314 + 37'260'000,
       k20260314 + 38'160'000 - 1,
       "2026-03-14T1021_2026-03-14T1035"},
      // The time as a word of its own after the date.
      {{"2026-03-14", "10:21:07", "2026-03-14", "10:30:58"},
       k20260314 + 37'267'000,
       k20260314 + 37'858'999,
       "2026-03-14T102107_2026-03-14T103058"},
      {{"2026-03-14", "10:21", "2026-03-14"},
       k20260314 + 37'260'000,
       k20260314 + kDay - 1,
       "2026-03-14T1021_2026-03-14"},
      {{"1969-12-31 23:59:59"}, -1000, std::nullopt, "1969-12-31T235959"},
  };
  for (const SpanCase& c : cases) {
    const auto read = ReadUtcSpan(c.words);
    ASSERT_TRUE(std::holds_alternative<UtcSpan>(read))
        << c.name << ": " << std::get<Refused>(read).reason;
    const UtcSpan& span = std::get<UtcSpan>(read);
    EXPECT_EQ(span.fromMilliseconds, c.from) << c.name;
    EXPECT_EQ(span.toMilliseconds, c.to) << c.name;
    EXPECT_EQ(UtcSpanName(span), c.name);
  }
}

TEST(ReadUtcSpan, RefusesWhatIsNoTimeAndSaysWhy) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"yesterday"}, "\"yesterday\" is not a time: YYYY-MM-DD[ HH:MM[:SS]] (UTC)"},
      {{"2026-02-30"}, "\"2026-02-30\" is not a time: YYYY-MM-DD[ HH:MM[:SS]] (UTC)"},
      {{"2026-03-14 25:00"}, "\"2026-03-14 25:00\" is not a time: YYYY-MM-DD[ HH:MM[:SS]] (UTC)"},
      {{"2026-03-14T10:21"}, "\"2026-03-14T10:21\" is not a time: YYYY-MM-DD[ HH:MM[:SS]] (UTC)"},
      {{"2026-03-14", "10:21:7"}, "\"10:21:7\" is not a time: YYYY-MM-DD[ HH:MM[:SS]] (UTC)"},
      {{"2026-03-15", "2026-03-14"}, "FROM is later than TO"},
      {{"2026-03-14", "2026-03-15", "2026-03-16"}, "takes at most a FROM and a TO"},
  };
  for (const auto& [words, reason] : cases) {
    const auto read = ReadUtcSpan(words);
    ASSERT_TRUE(std::holds_alternative<Refused>(read)) << words[0];
    EXPECT_EQ(std::get<Refused>(read).reason, reason);
  }
}

TEST(CompactUtcTime, WritesTheSecondForAFileName) {
  EXPECT_EQ(CompactUtcTime(k20260314 + 37'267'100), "2026-03-14T102107");
}

}  // namespace
}  // namespace morvik
