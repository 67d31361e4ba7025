#include "limits/alarm_list.h"

#include <cmath>

namespace morvik {

namespace {

AlarmLevel LevelOf(LimitLevel level) {
  return level == LimitLevel::kRed ? AlarmLevel::kRed : AlarmLevel::kYellow;
}

// The same value, two values that are not numbers included.
bool Same(double a, double b) {
  // Not-a-number never equals itself, so without the second test a channel that stays so would
  // count as changed at every record.
  return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

std::string_view AlarmLevelText(AlarmLevel level) {
  switch (level) {
    case AlarmLevel::kYellow:
      return "yellow";
    case AlarmLevel::kRed:
      return "red";
    case AlarmLevel::kChanged:
      return "changed";
  }
  return {};
}

void AlarmList::Clear() {
  alarms_.clear();
  reachedRed_.clear();
  recordsTaken_ = 0;
  notKept_ = 0;
}

void AlarmList::Update(const RecordStore& records, const LimitsTable& limits) {
  const std::int64_t count = records.RecordCount();
  reachedRed_.clear();
  if (count < recordsTaken_) Clear();
  if (count == recordsTaken_) return;
  if (recordsTaken_ == 0) openEpisodes_.fill(kNoEpisode);
  const std::vector<int> watched = LimitedChannels(limits);
  if (!watched.empty()) {
    for (std::int64_t n = recordsTaken_ + 1; n <= count; ++n)
      TakeRecord(n, records.Record(n), limits, watched);
  }
  recordsTaken_ = count;
}

bool AlarmList::Keep(const Alarm& alarm) {
  if (alarms_.size() >= mostAlarms_) {
    ++notKept_;
    return false;
  }
  alarms_.push_back(alarm);
  return true;
}

void AlarmList::TakeRecord(std::int64_t n, const TelemetryRecord& record, const LimitsTable& limits,
                           const std::vector<int>& watched) {
  for (const int c : watched) {
    const ChannelLimits& channel = limits[c];
    const double value = record.values[c];
    if (channel.HasBounds()) {
      const LimitCrossing crossing = Classify(channel, value);
      std::size_t& open = openEpisodes_[c];
      if (crossing.level == LimitLevel::kGreen) {
        open = kNoEpisode;
      } else if (open == kNoEpisode) {
        const std::size_t at = alarms_.size();
        if (Keep({c, LevelOf(crossing.level), n, n, record.timestamp, record.timestamp, n,
                  record.timestamp, value, crossing.bound, *channel.Bound(crossing.bound)})) {
          open = at;
          if (crossing.level == LimitLevel::kRed) reachedRed_.push_back(at);
        } else {
          open = kNotKept;
        }
      } else if (open != kNotKept) {
        Alarm& episode = alarms_[open];
        episode.last = n;
        episode.lastTime = record.timestamp;
        const AlarmLevel level = LevelOf(crossing.level);
        const LimitCrossing worst = Classify(channel, episode.worst);
        if (level > episode.level) {
          episode.levelFrom = n;
          episode.levelFromTime = record.timestamp;
          if (level == AlarmLevel::kRed) reachedRed_.push_back(open);
        }
        if (level > episode.level || (level == episode.level && crossing.beyond > worst.beyond)) {
          episode.level = level;
          episode.worst = value;
          episode.bound = crossing.bound;
          episode.limit = *channel.Bound(crossing.bound);
        }
      }
    }
    if (channel.changed && n > 1 && !Same(value, lastValues_[c])) {
      Keep({c, AlarmLevel::kChanged, n, n, record.timestamp, record.timestamp, n, record.timestamp,
            value, LimitBound::kRedLow, lastValues_[c]});
    }
    lastValues_[c] = value;
  }
}

}  // namespace morvik
