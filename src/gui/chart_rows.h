// The rows of a chart as the window draws them: a value per row (NaN where the row has none) at a
// key on the row axis, the row number or the record's time. Gathers the rows that fall into each
// pixel column of the plot, so that a year of records draws as cheaply as a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "view/chart_model.h"

namespace morvik::gui {

// The rows of one pixel column with a value: their extremes and the rows at its two ends.
struct ChartColumn {
  std::int64_t rows = 0;  // rows with a value
  double low = 0;
  double high = 0;
  double firstKey = 0;  // the row with the smallest key, and its value
  double firstValue = 0;
  double lastKey = 0;  // the row with the largest key, and its value
  double lastValue = 0;
};

class ChartRows {
 public:
  // The rows from index from on, after the rows kept before it; keys empty: row i (from 0)
  // stands at key i + 1. The memory of the rows before is used again: a year of rows drawn anew
  // costs no fresh memory, which is slow to touch the first time.
  void Assign(std::span<const std::optional<double>> rows, std::span<const double> keys,
              std::size_t from = 0);
  // As Assign, but only the rows of the given level keep their values: the others are gaps.
  // levels holds the level of every row.
  void AssignAtLevel(std::span<const std::optional<double>> rows,
                     std::span<const LimitLevel> levels, LimitLevel level,
                     std::span<const double> keys, std::size_t from = 0);

  std::size_t Size() const { return values_.size(); }
  double Value(std::size_t row) const { return values_[row]; }
  double Key(std::size_t row) const {
    return keys_.empty() ? static_cast<double>(row + 1) : keys_[row];
  }
  // The smallest and largest key; (0, 0) without rows.
  std::pair<double, double> KeyRange() const { return {lowestKey_, highestKey_}; }

  // The rows whose keys lie in [lower, upper], in order of their keys: as a range of row indices
  // when the keys ascend (then from is the first and to one past the last), else every row.
  std::pair<std::size_t, std::size_t> RowsBetween(double lower, double upper) const;
  bool KeysAscend() const { return ascending_; }

  // The lowest and highest value of the rows with keys in [lower, upper]; nullopt without one.
  std::optional<std::pair<double, double>> ValueRange(double lower, double upper) const;

  // The rows with keys in [lower, upper] gathered into the given number of equal columns; the
  // largest count of rows with a value that one column took.
  std::int64_t Gather(double lower, double upper, int columnCount,
                      std::vector<ChartColumn>& columns) const;

  // The row whose key is nearest to key (the first of equals); nullopt without rows.
  std::optional<std::size_t> Nearest(double key) const;

 private:
  template <typename Kept>
  void AssignWhere(std::span<const std::optional<double>> rows, std::span<const double> keys,
                   std::size_t from, Kept kept);
  void Scan(std::size_t from);
  // Adds row (which has a value) to column.
  void Take(std::size_t row, ChartColumn& column) const;
  // The number of rows with keys below key; the keys ascend.
  std::size_t RowsBefore(double key) const;

  std::vector<double> values_;
  std::vector<double> keys_;
  bool ascending_ = true;
  double lowestKey_ = 0;
  double highestKey_ = 0;
};

}  // namespace morvik::gui
