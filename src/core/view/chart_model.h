// What a chart holds after a drawing: style, one series of rows with labels, label spacing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvik {

enum class ChartType { kBar, kLine };

struct ChartModel {
  ChartType type = ChartType::kBar;
  int penWidth = 1;
  std::string legend;
  std::vector<std::optional<double>> rows;  // a row without a value is nullopt
  std::vector<std::string> labels;
  std::int64_t labelSpacing = 0;  // 0: automatic; k: one label and one tick every k rows
  // Changes whenever the rows are drawn anew; rows appended to a drawing keep it, so a window can
  // add them to what it shows instead of drawing every row again. 0: not told.
  std::uint64_t drawing = 0;
};

}  // namespace morvik
