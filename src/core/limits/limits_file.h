// limits.ini: the limits of the channels, read from the program folder at start-up and again on
// "Reload limits".
//
// One line a channel: "<channel> = <red low>, <yellow low>, <yellow high>, <red high>", the
// channel by its number or by its name as the window shows it (without the padding blanks, in any
// case); any bound may be empty, which leaves that side open; "." is the decimal point. A line
// "changed = <channel>" makes every change of that channel's value an alarm. "#" starts a comment;
// blank lines are skipped. A line that cannot be understood is skipped and reported with its
// number and why; the other lines still count, and of two lines for one channel the later wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "limits/channel_limits.h"

namespace morvik {

// A larger file is not read: limits for 44 channels fit in a few kilobytes.
inline constexpr std::uintmax_t kLimitsFileMostBytes = 1 << 20;

struct LimitsProblem {
  std::int64_t line = 0;  // from 1
  std::string why;
  friend bool operator==(const LimitsProblem&, const LimitsProblem&) = default;
};

// A report names at most this many skipped lines; the others are counted.
inline constexpr std::size_t kReportedProblems = 20;

struct ParsedLimits {
  LimitsTable table;
  std::vector<LimitsProblem> problems;  // the first kReportedProblems lines skipped
  std::int64_t problemCount = 0;        // every line skipped
};

ParsedLimits ParseLimits(std::string_view text);

struct LoadedLimits {
  LimitsTable table;
  // What the user is told once: the lines skipped and why, or why the file was not read; empty
  // when every line counted or there is no file.
  std::string report;
  // The file is there but was not read (a folder, a FIFO, a device, too large, no permission):
  // no channel is watched, which a check of the limits must not take for "no alarms".
  bool unread = false;
};

// The limits of the file at path; no file there means no limits.
LoadedLimits LoadLimits(const std::string& path);

// "limits.ini: 2 lines skipped\nline 3: ...": at most kReportedProblems lines, then how many more.
std::string LimitsReport(std::string_view fileName, const ParsedLimits& parsed);

// The channel a text names: its number 0 to 44, or its name in any case without the padding
// blanks.
std::optional<int> ChannelNamed(std::string_view text);

}  // namespace morvik
