// The rows of a chart gathered per pixel column: the same columns whether the keys ascend (a run of
// rows per column) or come in any order (every row placed on its own), gaps left out.
#include "gui/chart_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace morvik::gui {
namespace {

struct Row {
  double key;
  std::optional<double> value;
};

ChartRows Of(const std::vector<Row>& rows) {
  std::vector<std::optional<double>> values;
  std::vector<double> keys;
  for (const Row& row : rows) {
    values.push_back(row.value);
    keys.push_back(row.key);
  }
  ChartRows chart;
  chart.Assign(values, keys);
  return chart;
}

// Ten columns over keys 0 to 100; the keys stand inside their columns, away from the borders.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (int i = 0; i < 300; ++i) {
    const double key = 10.0 * (i % 10) + 1 + (i % 7);  // column i % 10, three rows at some keys
    rows.push_back({key, i % 11 == 0 ? std::nullopt : std::optional<double>(std::sin(i) * 50)});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
  return rows;
}

TEST(ChartRowsTest, ColumnsAreTheSameWhetherTheKeysAscendOrNot) {
  std::vector<Row> rows = Rows();
  const ChartRows ascending = Of(rows);
  ASSERT_TRUE(ascending.KeysAscend());
  std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
  const ChartRows shuffled = Of(rows);
  ASSERT_FALSE(shuffled.KeysAscend());

  std::vector<ChartColumn> fromRuns;
  std::vector<ChartColumn> fromRows;
  EXPECT_EQ(ascending.Gather(0, 100, 10, fromRuns), shuffled.Gather(0, 100, 10, fromRows));
  ASSERT_EQ(fromRuns.size(), 10u);
  for (std::size_t c = 0; c < 10; ++c) {
    // Every column by hand: the rows with a value whose keys fall into it.
    double low = INFINITY;
    double high = -INFINITY;
    std::int64_t count = 0;
    for (const Row& row : rows) {
      if (!row.value || row.key < 10.0 * c || row.key >= 10.0 * (c + 1)) continue;
      low = std::min(low, *row.value);
      high = std::max(high, *row.value);
      ++count;
    }
    for (const auto* columns : {&fromRuns, &fromRows}) {
      const ChartColumn& column = (*columns)[c];
      EXPECT_EQ(column.rows, count) << c;
      EXPECT_EQ(column.low, low) << c;
      EXPECT_EQ(column.high, high) << c;
      EXPECT_GE(column.lastKey, column.firstKey) << c;
    }
    EXPECT_EQ(fromRuns[c].firstKey, fromRows[c].firstKey) << c;
    EXPECT_EQ(fromRuns[c].lastKey, fromRows[c].lastKey) << c;
  }
  EXPECT_EQ(ascending.ValueRange(15, 35), shuffled.ValueRange(15, 35));
}

TEST(ChartRowsTest, GapsAreLeftOutAndTheNearestRowIsTheFirstOfEqualKeys) {
  const ChartRows rows = Of({{1, 5.0}, {2, std::nullopt}, {2, 7.0}, {2, 6.0}, {9, -1.0}});
  std::vector<ChartColumn> columns;
  EXPECT_EQ(rows.Gather(0, 10, 2, columns), 3);
  EXPECT_EQ(columns[0].low, 5.0);
  EXPECT_EQ(columns[0].high, 7.0);
  EXPECT_EQ(columns[1].rows, 1);
  EXPECT_TRUE(std::isnan(rows.Value(1)));
  EXPECT_EQ(rows.ValueRange(1.5, 2.5), (std::pair{6.0, 7.0}));
  EXPECT_EQ(rows.ValueRange(3, 8), std::nullopt);
  EXPECT_EQ(rows.Nearest(2.2), 1u);
  EXPECT_EQ(rows.Nearest(6.0), 4u);
  EXPECT_EQ(rows.Nearest(-5), 0u);
}

}  // namespace
}  // namespace morvik::gui
