/*
 * Stores one value per row, with NaN for a gap, and answers range, column and nearest-row queries
 * over them. Both assigning methods go through AssignWhere, which fills the values, replaces the
 * keys and lets Scan bring the key bounds and the ascending flag up to date. The queries read that
 * flag: ascending keys allow binary search and runs of neighbouring rows, other keys cost a pass
 * over the rows. Without stored keys, positions are computed from the row number.
 */
#include "gui/chart_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvik::gui {

void ChartRows::Assign(std::span<const std::optional<double>> rows, std::span<const double> keys,
                       std::size_t from) {
  AssignWhere(rows, keys, from, [](std::size_t) { return true; });
}

void ChartRows::AssignAtLevel(std::span<const std::optional<double>> rows,
                              std::span<const LimitLevel> levels, LimitLevel level,
                              std::span<const double> keys, std::size_t from) {
  // A row of another level becomes a gap instead of being dropped, so indices and keys still match
  // the full set of rows.
  AssignWhere(rows, keys, from, [levels, level](std::size_t r) { return levels[r] == level; });
}

template <typename Kept>
void ChartRows::AssignWhere(std::span<const std::optional<double>> rows,
                            std::span<const double> keys, std::size_t from, Kept kept) {
  constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
  // A start beyond the kept rows is pulled back, or resize would leave zeros between: with 3 rows
  // kept, from 5 and 8 rows given, rows 3 and 4 are filled too.
  from = std::min(from, values_.size());
  values_.resize(rows.size());
  for (std::size_t r = from; r < rows.size(); ++r)
    values_[r] = kept(r) ? rows[r].value_or(kGap) : kGap;
  // The keys are replaced whole even when rows are appended, so they must cover the earlier rows
  // as well.
  keys_.assign(keys.begin(), keys.end());
  // Scan can only clear this flag, so an append keeps the verdict on the earlier rows.
  if (from == 0) ascending_ = true;
  Scan(from);
}

void ChartRows::Scan(std::size_t from) {
  if (values_.empty()) {
    lowestKey_ = highestKey_ = 0;
    return;
  }
  if (from == 0) lowestKey_ = highestKey_ = Key(0);
  // Starts at row 1 at the earliest, since each key is compared with its predecessor; the first
  // appended row is thus checked against the last kept one. Equal keys still count as ascending.
  for (std::size_t row = std::max<std::size_t>(from, 1); row < values_.size(); ++row) {
    const double key = Key(row);
    if (key < Key(row - 1)) ascending_ = false;
    lowestKey_ = std::min(lowestKey_, key);
    highestKey_ = std::max(highestKey_, key);
  }
}

std::pair<std::size_t, std::size_t> ChartRows::RowsBetween(double lower, double upper) const {
  if (!ascending_) return {0, values_.size()};
  if (keys_.empty()) {
    const double size = static_cast<double>(values_.size());
    // Row i has key i + 1: bounds 2.5 and 5.2 over 10 rows give from 2 and to 5, the rows with
    // keys 3, 4 and 5.
    const double from = std::clamp(std::ceil(lower) - 1, 0.0, size);
    const double to = std::clamp(std::floor(upper), from, size);
    return {static_cast<std::size_t>(from), static_cast<std::size_t>(to)};
  }
  const auto from = std::lower_bound(keys_.begin(), keys_.end(), lower);
  const auto to = std::upper_bound(from, keys_.end(), upper);
  return {static_cast<std::size_t>(from - keys_.begin()),
          static_cast<std::size_t>(to - keys_.begin())};
}

std::optional<std::pair<double, double>> ChartRows::ValueRange(double lower, double upper) const {
  const auto [from, to] = RowsBetween(lower, upper);
  double low = INFINITY;
  double high = -INFINITY;
  for (std::size_t row = from; row < to; ++row) {
    const double value = values_[row];  // a comparison with NaN is false: gaps change nothing
    if (!ascending_ && !(Key(row) >= lower && Key(row) <= upper)) continue;
    low = value < low ? value : low;
    high = value > high ? value : high;
  }
  // Still inverted from the starting infinities when no row in the range had a value.
  if (low > high) return std::nullopt;
  return std::pair{low, high};
}

std::int64_t ChartRows::Gather(double lower, double upper, int columnCount,
                               std::vector<ChartColumn>& columns) const {
  columns.assign(static_cast<std::size_t>(std::max(columnCount, 0)), ChartColumn{});
  if (columnCount <= 0 || !(upper > lower)) return 0;
  const double scale = columnCount / (upper - lower);
  std::int64_t most = 0;
  if (!ascending_) {
    for (std::size_t row = 0; row < values_.size(); ++row) {
      const double value = values_[row];
      const double at = std::floor((Key(row) - lower) * scale);
      // A key equal to upper lands on columnCount and is put in the last column: for 0 to 10 in 5
      // columns, key 10 gives 5 and goes to column 4.
      if (std::isnan(value) || !(at >= 0) || at > columnCount) continue;
      ChartColumn& column =
          columns[static_cast<std::size_t>(std::min<double>(at, columnCount - 1))];
      Take(row, column);
      most = std::max(most, column.rows);
    }
    return most;
  }
  // Keys ascend: each column is a run of rows, whose extremes a plain loop finds.
  auto [row, last] = RowsBetween(lower, upper);
  for (int c = 0; c < columnCount && row < last; ++c) {
    // A key on an inner boundary belongs to the column on its right, as with floor above; the last
    // column runs to last so that it includes upper.
    const std::size_t end = c + 1 == columnCount ? last : RowsBefore(lower + (c + 1) / scale);
    ChartColumn& column = columns[static_cast<std::size_t>(c)];
    std::size_t first = row;
    while (first < end && std::isnan(values_[first])) ++first;
    if (first < end) {
      // Needs no lower bound, because the row at first has a value and stops it.
      std::size_t back = end - 1;
      while (std::isnan(values_[back])) --back;
      double low = values_[first];
      double high = low;
      std::int64_t valued = 0;
      for (std::size_t r = first; r <= back; ++r) {
        const double value = values_[r];  // a comparison with NaN is false: gaps change nothing
        low = value < low ? value : low;
        high = value > high ? value : high;
        // NaN differs from itself, so gaps are not counted.
        valued += value == value ? 1 : 0;
      }
      column = {valued, low, high, Key(first), values_[first], Key(back), values_[back]};
      most = std::max(most, valued);
    }
    row = std::max(row, end);
  }
  return most;
}

void ChartRows::Take(std::size_t row, ChartColumn& column) const {
  const double value = values_[row];
  const double key = Key(row);
  if (column.rows == 0) {
    column = {0, value, value, key, value, key, value};
  } else {
    column.low = std::min(column.low, value);
    column.high = std::max(column.high, value);
    if (key < column.firstKey) {
      column.firstKey = key;
      column.firstValue = value;
    }
    // Among equal keys the later row wins here and the earlier one above, matching the ends of a
    // run in Gather's ascending path.
    if (key >= column.lastKey) {
      column.lastKey = key;
      column.lastValue = value;
    }
  }
  ++column.rows;
}

std::size_t ChartRows::RowsBefore(double key) const {
  if (keys_.empty()) {
    return static_cast<std::size_t>(
        std::clamp(std::ceil(key - 1), 0.0, static_cast<double>(values_.size())));
  }
  return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), key) -
                                  keys_.begin());
}

std::optional<std::size_t> ChartRows::Nearest(double key) const {
  if (values_.empty()) return std::nullopt;
  if (keys_.empty()) {
    const double row = std::clamp(std::round(key), 1.0, static_cast<double>(values_.size()));
    return static_cast<std::size_t>(row) - 1;
  }
  if (ascending_) {
    const auto above = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (above == keys_.end()) return keys_.size() - 1;
    if (above == keys_.begin()) return 0;
    // Equal keys stand together: the first of the nearer ones.
    const auto below = std::lower_bound(keys_.begin(), above, *(above - 1));
    // A tie goes to the lower key: for keys 10, 10, 20 and key 15, both distances are 5 and the
    // result is row 0.
    const bool belowNearer = key - *(above - 1) <= *above - key;
    return static_cast<std::size_t>((belowNearer ? below : above) - keys_.begin());
  }
  std::size_t nearest = 0;
  for (std::size_t row = 1; row < keys_.size(); ++row) {
    if (std::abs(keys_[row] - key) < std::abs(keys_[nearest] - key)) nearest = row;
  }
  return nearest;
}

}  // namespace morvik::gui
