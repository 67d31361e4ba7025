// The alarms of the records: every record and channel outside its limits, grouped into episodes.
//
// An episode is a run of consecutive records whose value on one channel lies outside its green
// range; its level is the worst reached (red over yellow), kept with the record where it was
// reached, and its worst value the one farthest beyond the bound of that level. A channel whose
// changes are alarms gives one alarm per record whose value differs from the record before it.
// Alarms are ordered by their first record, then by channel, then episodes before changes.
//
// The list is computed once per load and then follows new records: each update takes only the
// records that came since the last one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "decoding/record_store.h"
#include "decoding/timestamp_text.h"
#include "limits/channel_limits.h"

namespace morvik {

enum class AlarmLevel : std::uint8_t { kYellow, kRed, kChanged };

struct Alarm {
  int channel = 0;
  AlarmLevel level = AlarmLevel::kYellow;
  std::int64_t first = 0;  // record numbers
  std::int64_t last = 0;
  TimestampText firstTime;
  TimestampText lastTime;
  // The record where the episode reached its level (a red episode that began yellow reached red
  // later); a change: its record.
  std::int64_t levelFrom = 0;
  TimestampText levelFromTime;
  double worst = 0;  // a change: the new value
  // The bound the worst value is beyond, and that bound's value; a change: the value before it.
  LimitBound bound = LimitBound::kRedLow;
  double limit = 0;
};

// "yellow", "red", "changed"
std::string_view AlarmLevelText(AlarmLevel level);

// The list keeps at most this many alarms: a year of records whose every value changes on every
// channel would otherwise take gigabytes. Those beyond it are counted, not kept.
inline constexpr std::size_t kMostAlarms = 1'000'000;

class AlarmList {
 public:
  explicit AlarmList(std::size_t mostAlarms = kMostAlarms) : mostAlarms_(mostAlarms) {}

  const std::vector<Alarm>& Alarms() const { return alarms_; }
  std::int64_t RecordsTaken() const { return recordsTaken_; }
  // Alarms that came after the list was full.
  std::int64_t NotKept() const { return notKept_; }
  // The episodes (indices into Alarms()) that reached red in the last update: new ones red from
  // their first record and those that turned red, each once however long it stays red.
  const std::vector<std::size_t>& ReachedRed() const { return reachedRed_; }

  // Forgets every alarm: the next update starts from record 1.
  void Clear();
  // Takes the records that came since the last update (all of them after Clear, or when the store
  // now holds fewer records than were taken).
  void Update(const RecordStore& records, const LimitsTable& limits);

 private:
  static constexpr std::size_t kNoEpisode = static_cast<std::size_t>(-1);
  // The episode the last record belongs to came when the list was full.
  static constexpr std::size_t kNotKept = kNoEpisode - 1;

  void TakeRecord(std::int64_t n, const TelemetryRecord& record, const LimitsTable& limits,
                  const std::vector<int>& watched);
  // Keeps a new alarm while there is room; false when it was only counted.
  bool Keep(const Alarm& alarm);

  std::size_t mostAlarms_;
  std::vector<Alarm> alarms_;
  std::vector<std::size_t> reachedRed_;
  // Per channel, the episode that the last record taken belongs to.
  std::array<std::size_t, kRecordValueCount> openEpisodes_{};
  std::array<double, kRecordValueCount> lastValues_{};
  std::int64_t recordsTaken_ = 0;
  std::int64_t notKept_ = 0;
};

}  // namespace morvik
