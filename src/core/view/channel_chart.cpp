#include "view/channel_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "text/number_format.h"
#include "text/time_text.h"
#include "view/orbit_channels.h"

namespace morvik {

namespace {

void SetLabelSpacing(std::int64_t count, ChartModel& chart) {
  // Up to 40 records every row can carry its label; more get one label every k rows.
  chart.labelSpacing = 0;
  if (count > kChannelChartLabelsPerAxis) {
    // Rounds half to even: 100 records give 2.5 and a label every 2 rows, 140 give 3.5 and every
    // 4. A spacing of 0 stands for no thinning.
    chart.labelSpacing =
        RoundHalfEven(static_cast<double>(count) / kChannelChartLabelsPerAxis).value_or(1);
  }
}

// The times of the rows: the records' own where usable, else the time before. Records mostly
// come seconds apart, so a time in the same minute as the one read before is read from its
// seconds alone.
class RowTimes {
 public:
  // Rows that came before without times get theirs with the first usable time.
  RowTimes(std::vector<double>& times, std::size_t rowsBefore) : times_(times) {
    // Changes nothing when times already has one entry per row. After Finish emptied it, this
    // restores unknown entries for the earlier rows, keeping indexes aligned.
    times_.resize(rowsBefore, kNone);
  }

  void Append(std::string_view timestamp) {
    const std::optional<std::int64_t> time = TimeOf(timestamp);
    if (!time) {
      times_.push_back(times_.empty() ? kNone : times_.back());
      return;
    }
    // Unknown entries exist only while no usable time has been seen, so a NaN at the back means
    // that all are NaN. If the third row is the first with a time, rows one and two receive that
    // same time.
    if (!times_.empty() && std::isnan(times_.back()))
      std::fill(times_.begin(), times_.end(), static_cast<double>(*time));
    times_.push_back(static_cast<double>(*time));
  }

  // No record had a usable time: the chart has no times.
  void Finish() {
    if (!times_.empty() && std::isnan(times_.back())) times_.clear();
  }

 private:
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  static constexpr std::size_t kMinuteLength = 16;  // "YYYY-MM-DD HH:MM"

  std::optional<std::int64_t> TimeOf(std::string_view timestamp) {
    // The shortcut accepts only two valid seconds digits after the same minute prefix; anything
    // else goes to the full parser, which decides whether it is a time.
    if (minuteStart_ && timestamp.size() >= kMinuteLength + 3 &&
        timestamp.substr(0, kMinuteLength) == std::string_view(minute_, kMinuteLength) &&
        timestamp[kMinuteLength] == ':') {
      const char tens = timestamp[kMinuteLength + 1];
      const char ones = timestamp[kMinuteLength + 2];
      if (tens >= '0' && tens <= '5' && ones >= '0' && ones <= '9')
        return *minuteStart_ + (tens - '0') * 10 + (ones - '0');
    }
    const std::optional<std::int64_t> time = DateToUnixTime(timestamp);
    if (time) {
      std::copy_n(timestamp.data(), kMinuteLength, minute_);
      // A successful parse guarantees 19 characters with digits here, so indexing is in bounds.
      // From 10:21:07 the start 10:21:00 is kept, and a following 10:21:12 is simply that plus 12.
      minuteStart_ =
          *time - (timestamp[kMinuteLength + 1] - '0') * 10 - (timestamp[kMinuteLength + 2] - '0');
    }
    return time;
  }

  std::vector<double>& times_;
  char minute_[kMinuteLength] = {};
  std::optional<std::int64_t> minuteStart_;
};

void AppendRows(int channel, const RecordStore& records, const OrbitTrack* track,
                ChartModel& chart) {
  const std::int64_t count = records.RecordCount();
  const auto firstNew = static_cast<std::int64_t>(chart.rows.size()) + 1;
  const bool fromOrbit = track != nullptr && IsOrbitChannel(channel);
  RowTimes times(chart.times, chart.rows.size());
  for (std::int64_t r = firstNew; r <= count; ++r) {
    if (fromOrbit)
      chart.rows.push_back(ShownChannelValue(records, track, r, channel));
    else
      chart.rows.emplace_back(records.Value(r, channel));
    const std::string_view timestamp = records.Timestamp(r);
    // Characters 12 to 19: the time of day.
    chart.labels.emplace_back(
        timestamp.empty()
            ? IntegerText(r)
            : std::string(timestamp.substr(std::min<std::size_t>(11, timestamp.size()), 8)));
    times.Append(timestamp);
  }
  times.Finish();
  // The labels are the records' times of day once any record has a time.
  chart.labelTimeZone = chart.times.empty() ? std::string() : std::string(kRecordTimeZone);
  if (track != nullptr) {
    AppendEclipseRows(*track, firstNew, count, chart.eclipseRows);
    chart.eclipses = EclipseShades(*track);
  }
}

}  // namespace

bool ChannelCharted(int channel, const OrbitTrack* orbit) {
  if (channel >= 0 && channel < kRecordValueCount) return true;
  return channel == kIlluminationChannel && ActiveTrack(orbit) != nullptr;
}

void DrawChannelChart(int channel, const RecordStore& records, bool barChart, ChartModel& chart,
                      const OrbitTrack* orbit) {
  if (!ChannelCharted(channel, orbit)) return;
  chart.type = barChart ? ChartType::kBar : ChartType::kLine;
  chart.penWidth = barChart ? 1 : kChannelLinePenWidth;
  chart.barsOnZero = true;
  ++chart.drawing;
  SetLabelSpacing(records.RecordCount(), chart);
  chart.rows.clear();
  chart.labels.clear();
  chart.times.clear();
  chart.rowLevels.clear();
  chart.eclipses.clear();
  chart.eclipseRows.clear();
  chart.rows.reserve(static_cast<std::size_t>(records.RecordCount()));
  chart.labels.reserve(static_cast<std::size_t>(records.RecordCount()));
  chart.times.reserve(static_cast<std::size_t>(records.RecordCount()));
  AppendRows(channel, records, ActiveTrack(orbit), chart);
}

void ClearChart(ChartModel& chart) {
  ++chart.drawing;
  chart.rows.clear();
  chart.labels.clear();
  chart.times.clear();
  chart.rowLevels.clear();
  chart.limitLines.clear();
  chart.labelSpacing = 0;
  chart.labelTimeZone.clear();
  chart.eclipses.clear();
  chart.eclipseRows.clear();
}

void ExtendChannelChart(int channel, const RecordStore& records, ChartModel& chart,
                        const OrbitTrack* orbit) {
  if (!ChannelCharted(channel, orbit)) return;
  SetLabelSpacing(records.RecordCount(), chart);
  AppendRows(channel, records, ActiveTrack(orbit), chart);
}

void MarkChartLimits(const ChannelLimits& limits, ChartModel& chart) {
  chart.limitLines.clear();
  for (int b = 0; b < kLimitBoundCount; ++b) {
    const auto bound = static_cast<LimitBound>(b);
    if (!limits.Bound(bound)) continue;
    const bool red = bound == LimitBound::kRedLow || bound == LimitBound::kRedHigh;
    chart.limitLines.push_back(
        {*limits.Bound(bound), red ? LimitLevel::kRed : LimitLevel::kYellow});
  }
  if (!limits.Any()) {
    chart.rowLevels.clear();
    return;
  }
  // Rows already marked keep their level, so different limits reach them only after rowLevels has
  // been emptied.
  for (std::size_t r = chart.rowLevels.size(); r < chart.rows.size(); ++r) {
    LimitLevel level = LimitLevel::kGreen;
    if (const auto& value = chart.rows[r]) {
      level = Classify(limits, *value).level;
      // A change raises only a green row, so a crossed bound keeps its own level. The comparison
      // needs a value in the row directly before: 4, 5, 5 marks just the first 5, while 4, no
      // value, 5 marks nothing.
      if (level == LimitLevel::kGreen && limits.changed && r > 0 && chart.rows[r - 1] &&
          *chart.rows[r - 1] != *value) {
        level = LimitLevel::kYellow;
      }
    }
    chart.rowLevels.push_back(level);
  }
}

}  // namespace morvik
