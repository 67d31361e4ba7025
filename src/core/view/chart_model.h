// What a chart holds after a drawing: style, one series of rows with labels, label spacing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/channel_limits.h"

namespace morvik {

enum class ChartType { kBar, kLine };

// A bound of the charted channel, drawn across the chart in the colour of its level.
struct ChartLimitLine {
  double value = 0;
  LimitLevel level = LimitLevel::kYellow;
  friend bool operator==(const ChartLimitLine&, const ChartLimitLine&) = default;
};

// A span of time shaded behind the rows: the satellite in the Earth's shadow.
struct ChartShade {
  double begin = 0;  // seconds since 1970
  double end = 0;
  friend bool operator==(const ChartShade&, const ChartShade&) = default;
};

// The rows first to last (from 1) whose records lie in such a span, for a chart of one row per
// record.
struct ChartRowSpan {
  std::int64_t first = 0;
  std::int64_t last = 0;
  friend bool operator==(const ChartRowSpan&, const ChartRowSpan&) = default;
};

struct ChartModel {
  ChartType type = ChartType::kBar;
  int penWidth = 1;
  std::string legend;
  std::vector<std::optional<double>> rows;  // a row without a value is nullopt
  std::vector<std::string> labels;
  std::int64_t labelSpacing = 0;  // 0: automatic; k: one label and one tick every k rows
  // Where bars stand: on zero, which the value axis then takes in, as bar charts are read; or,
  // for values whose zero means nothing (signal levels in dBm), on the bottom of a value axis
  // fitted to the values.
  bool barsOnZero = false;
  // The time zone of the row labels that are times of day ("UTC"), for the window to write beside
  // them; empty when no label is a time.
  std::string labelTimeZone;
  // Seconds since 1970 of each row's record, for a window that spaces the rows by their times;
  // empty when the chart has no times or no record has a usable one. A record without a usable
  // time takes the time of the record before it (the records before the first usable time take
  // that first time), so the times of a chart never go missing.
  std::vector<double> times;
  // Changes whenever the rows are drawn anew; rows appended to a drawing keep it, so a window can
  // add them to what it shows instead of drawing every row again. 0: not told.
  std::uint64_t drawing = 0;
  // The bounds of the charted channel, and the level of each row against them (a changed value is
  // yellow); rowLevels is empty when the channel has no limits.
  std::vector<ChartLimitLine> limitLines;
  std::vector<LimitLevel> rowLevels;
  // The eclipses about the records' times, shaded behind the rows: as times for a window that
  // spaces the rows by their times, as rows for one that does not. Empty without an orbit.
  std::vector<ChartShade> eclipses;
  std::vector<ChartRowSpan> eclipseRows;
};

}  // namespace morvik
