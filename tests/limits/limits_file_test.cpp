// limits.ini: lines that set limits, lines that are skipped with the reason, and the file itself.
#include "limits/limits_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using Bounds = std::array<std::optional<double>, kLimitBoundCount>;
// Stands for a bound left empty in the line.
constexpr std::nullopt_t _ = std::nullopt;

// A line and what it must give: the channel it sets, its four bounds from red low to red high, and
// whether changes of the channel are alarms.
struct GoodLine {
  const char* line;
  int channel;
  Bounds bounds;
  bool changed = false;
};

class LimitsLineTest : public ::testing::TestWithParam<GoodLine> {};

// Goes through all the channels, not just the one named, so a line that also touched another
// channel would fail here.
TEST_P(LimitsLineTest, SetsTheChannelsLimitsAndNoOther) {
  const GoodLine& c = GetParam();
  const ParsedLimits parsed = ParseLimits(c.line);
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front().why;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    SCOPED_TRACE(channel);
    ChannelLimits expected;
    if (channel == c.channel) {
      expected.bounds = c.bounds;
      expected.changed = c.changed;
    }
    EXPECT_EQ(parsed.table[channel], expected);
  }
}

// A channel is given by number or by name, in upper or lower case, with spaces or tabs around it
// and a # comment after the bounds. An empty place leaves its bound unset. Numbers may have a
// sign, an exponent or no digit on one side of the point: 2.5e1 is 25 and "5." is 5. A "changed"
// line sets the flag and no bounds.
INSTANTIATE_TEST_SUITE_P(
    Lines, LimitsLineTest,
    ::testing::Values(
        GoodLine{"9 = 3.0, 3.3, 4.2, 4.3", 9, {3.0, 3.3, 4.2, 4.3}},
        GoodLine{"nice battery = , 3.3, , ", 9, {_, 3.3, _, _}},
        GoodLine{"NICE Battery=1,2,3,4", 9, {1, 2, 3, 4}},
        GoodLine{"  CPU temp\t= -10 , 0 , 60 , 70   # warm in the sun", 16, {-10, 0, 60, 70}},
        GoodLine{"calc. mag. field F = ,,,60000", 40, {_, _, _, 60000}},
        GoodLine{"last sequence no. = +1, 2.5e1, 1E3, ", 6, {1, 25, 1000, _}},
        GoodLine{"heading = , , , ", 41, {_, _, _, _}},
        GoodLine{"0 = -.5, .5, 5., 6", 0, {-0.5, 0.5, 5, 6}},
        // A bound may equal the next one.
        GoodLine{"17 = 1, 1, 1, 1", 17, {1, 1, 1, 1}},
        GoodLine{"changed = reset count", 2, {_, _, _, _}, true},
        GoodLine{"Changed = 37", 37, {_, _, _, _}, true}));

// The reason is compared as a whole, so a change to the wording of a message has to be made here
// too.
struct BadLine {
  const char* line;
  const char* why;
};

class LimitsBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(LimitsBadLineTest, IsSkippedWithItsNumberAndWhy) {
  const BadLine& c = GetParam();
  // The bad line stands third, after a comment and an empty line, which shows that both count in
  // the numbering and that it starts at 1. The good line after it shows that parsing goes on.
  const ParsedLimits parsed = ParseLimits(std::string("# limits\n\n") + c.line + "\n9 = 1,2,3,4\n");
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0].line, 3);
  EXPECT_EQ(parsed.problems[0].why, c.why);
  // The other lines still count, and the bad line set nothing.
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EXPECT_EQ(parsed.table[channel].Any(), channel == 9) << channel;
  }
}

// Channel 44 exists but has nothing to check, so its message differs from that for 45. Decimal
// commas turn four bounds into eight fields, hence "8 found". The words nan and inf, hexadecimal,
// and 1e999, which is beyond the range of a double, are all refused as numbers. The order is also
// checked across empty places: in "1, , , 0" red high is below red low although the two are not
// neighbours.
INSTANTIATE_TEST_SUITE_P(
    Lines, LimitsBadLineTest,
    ::testing::Values(
        BadLine{"nice battery 3.3",
                "no \"=\": a line reads <channel> = <red low>, <yellow low>, <yellow high>, "
                "<red high>, or changed = <channel>"},
        BadLine{"battery = 1,2,3,4",
                "\"battery\" is not a channel (a number 0 to 43 or a name as the window shows it)"},
        BadLine{"45 = 1,2,3,4",
                "\"45\" is not a channel (a number 0 to 43 or a name as the window shows it)"},
        BadLine{"-1 = 1,2,3,4",
                "\"-1\" is not a channel (a number 0 to 43 or a name as the window shows it)"},
        BadLine{"= 1,2,3,4", "no channel (a number 0 to 43 or a name as the window shows it)"},
        BadLine{"44 = 1,2,3,4", "channel 44 (Illumination) has no values to check"},
        BadLine{"changed = illumination", "channel 44 (Illumination) has no values to check"},
        BadLine{"changed = resets",
                "\"resets\" is not a channel (a number 0 to 43 or a name as the window shows it)"},
        BadLine{"9 = 1,2,3",
                "4 bounds are needed, separated by \",\" (red low, yellow low, yellow high, red "
                "high); 3 found"},
        BadLine{"9 = 3,3, 3,5, 4,2, 4,3",
                "4 bounds are needed, separated by \",\" (red low, yellow low, yellow high, red "
                "high); 8 found"},
        BadLine{"9 = abc,,,", "red low \"abc\" is not a number (\".\" is the decimal point)"},
        BadLine{"9 = ,nan,,", "yellow low \"nan\" is not a number (\".\" is the decimal point)"},
        BadLine{"9 = ,,inf,", "yellow high \"inf\" is not a number (\".\" is the decimal point)"},
        BadLine{"9 = ,,,0x10", "red high \"0x10\" is not a number (\".\" is the decimal point)"},
        BadLine{"9 = ,,,1e999", "red high \"1e999\" is not a number (\".\" is the decimal point)"},
        BadLine{"9 = 1 2,,,", "red low \"1 2\" is not a number (\".\" is the decimal point)"},
        BadLine{"9 = 4, 3, , ", "the bounds must not decrease from red low to red high"},
        BadLine{"9 = , 5, 4, ", "the bounds must not decrease from red low to red high"},
        BadLine{"9 = 1, , , 0", "the bounds must not decrease from red low to red high"}));

TEST(LimitsFileTest, LineEndsOfEveryKindAndTheLaterLineForAChannelWins) {
  const ParsedLimits parsed =
      ParseLimits("9 = 1,2,3,4\r\nbogus\r16 = ,,50,\nnice battery = ,,,5\r\nchanged = 9");
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0].line, 2);
  // The later line replaces all four bounds, so 1, 2 and 3 from the first line are gone and only
  // red high is left.
  EXPECT_EQ(parsed.table[9].bounds, (Bounds{_, _, _, 5}));
  // The "changed" line comes last and leaves the bounds set before it in place.
  EXPECT_TRUE(parsed.table[9].changed);
  EXPECT_EQ(parsed.table[16].bounds, (Bounds{_, _, 50, _}));
}

TEST(LimitsFileTest, ReportNamesEveryBadLineUpToItsLimitAndCountsTheRest) {
  EXPECT_EQ(LimitsReport("limits.ini", ParseLimits("9 = 1,2,3,4\n")), "");
  EXPECT_EQ(LimitsReport("limits.ini", ParseLimits("\n\nx\n")).substr(0, 35),
            "limits.ini: 1 line skipped\nline 3: ");
  std::string text;
  for (int i = 0; i < 25; ++i) text += "x\n";
  const std::string report = LimitsReport("limits.ini", ParseLimits(text));
  EXPECT_EQ(report.substr(0, report.find('\n')), "limits.ini: 25 lines skipped");
  EXPECT_NE(report.find("\nline 20: "), std::string::npos);
  EXPECT_EQ(report.find("\nline 21: "), std::string::npos);
  EXPECT_EQ(report.substr(report.rfind('\n') + 1), "and 5 more");
}

// A file of nothing but bad lines keeps the reasons it reports and counts the others: its memory
// does not grow with its lines.
TEST(LimitsFileTest, OnlyTheReportedBadLinesAreKept) {
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += "no channel here\n";
  const ParsedLimits parsed = ParseLimits(text);
  EXPECT_EQ(parsed.problems.size(), kReportedProblems);
  EXPECT_EQ(parsed.problemCount, 100'000);
  EXPECT_EQ(parsed.problems.back().line, 20);
  const std::string report = LimitsReport("limits.ini", parsed);
  EXPECT_EQ(report.substr(0, report.find('\n')), "limits.ini: 100000 lines skipped");
  EXPECT_EQ(report.substr(report.rfind('\n') + 1), "and 99980 more");
}

// A missing file is the ordinary case of no limits, not an error, so the report stays empty.
TEST(LimitsFileTest, NoFileMeansNoLimitsAndNothingToReport) {
  TempDir dir;
  const LoadedLimits loaded = LoadLimits(dir.File("limits.ini"));
  EXPECT_EQ(loaded.report, "");
  for (const ChannelLimits& channel : loaded.table) EXPECT_FALSE(channel.Any());
}

TEST(LimitsFileTest, FileIsReadWithItsReport) {
  TempDir dir;
  WriteFile(dir.File("limits.ini"), "CPU temp = , , 25, 27\nwheel 9 = 1,2,3,4\n");
  const LoadedLimits loaded = LoadLimits(dir.File("limits.ini"));
  EXPECT_EQ(loaded.table[16].bounds, (Bounds{_, _, 25, 27}));
  // The report gives the file's name without its folder. The good first line is in the table in
  // spite of the bad second one.
  EXPECT_EQ(loaded.report,
            "limits.ini: 1 line skipped\nline 2: \"wheel 9\" is not a channel (a number 0 to 43 "
            "or a name as the window shows it)");
}

TEST(LimitsFileTest, AFileThatCannotBeReadOrIsTooLargeIsReportedAndSetsNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("limits.ini"));
  const LoadedLimits folder = LoadLimits(dir.File("limits.ini"));
  EXPECT_EQ(folder.report.rfind("limits.ini was not read: ", 0), 0u) << folder.report;

  TempDir other;
  std::string large = "9 = 1,2,3,4\n";
  large.resize(kLimitsFileMostBytes + 1, '#');
  WriteFile(other.File("limits.ini"), large);
  const LoadedLimits tooLarge = LoadLimits(other.File("limits.ini"));
  EXPECT_EQ(tooLarge.report, "limits.ini was not read: it is larger than 1024 KiB");
  EXPECT_FALSE(tooLarge.table[9].Any());
  EXPECT_TRUE(folder.unread);
  EXPECT_TRUE(tooLarge.unread);

  // Neither a FIFO nor a device is read: the one would block the program, the other feed it
  // without end.
  TempDir fifo;
  ASSERT_EQ(::mkfifo(fifo.File("limits.ini").c_str(), 0600), 0);
  TempDir zero;
  std::filesystem::create_symlink("/dev/zero", zero.File("limits.ini"));
  for (const TempDir* dir : {&fifo, &zero}) {
    const LoadedLimits loaded = LoadLimits(dir->File("limits.ini"));
    EXPECT_EQ(loaded.report, "limits.ini was not read: not a regular file");
    EXPECT_TRUE(loaded.unread);
  }
  // A link to nothing names no file: no limits, as without limits.ini.
  TempDir dangling;
  std::filesystem::create_symlink(dangling.File("gone.ini"), dangling.File("limits.ini"));
  EXPECT_FALSE(LoadLimits(dangling.File("limits.ini")).unread);
}

}  // namespace
}  // namespace morvik::testing
