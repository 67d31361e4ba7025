/*
 * Merges level readings by key and finds the first entry of a given time. Merge appends or updates
 * an entry's text, and Describe then refreshes the compact arrays from it, so they stay parallel
 * to entries_. Entries are never removed or reordered, which keeps the positions held by the
 * indexes and shortKeys_ valid.
 */
#include "signal/signal_samples.h"

#include <algorithm>

namespace morvik {

std::string_view SignalSamples::LevelText(std::string_view entry) {
  const std::size_t separator = entry.find(';');
  return separator == std::string_view::npos ? std::string_view() : entry.substr(separator + 1);
}

namespace {

// Equal time texts; compared from the end, where times of neighbouring samples differ.
bool SameTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = a.size(); i > 0; --i) {
    if (a[i - 1] != b[i - 1]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> SignalSamples::FirstOfTime(std::string_view time,
                                                      std::size_t near) const {
  constexpr std::size_t kTriedAfterNear = 16;
  time = time.substr(0, kTimeLength);
  // A flagged match is the first of its time only while no short keys exist: those are never
  // flagged, yet one could match earlier in the list.
  if (shortKeys_.empty()) {
    for (std::size_t i = near; i < entries_.size() && i <= near + kTriedAfterNear; ++i) {
      if (firstOfTime_[i] && SameTime(TimeOf(i), time)) return i;
    }
  }
  std::optional<std::size_t> first =
      indexOfTime_.Find(time, [this](std::size_t i) { return TimeOf(i); });
  for (const std::size_t i : shortKeys_) {
    // shortKeys_ ascends, so past the indexed entry no short key can come earlier.
    if (first && i > *first) break;
    if (TimeOf(i) == time) return i;
  }
  return first;
}

void SignalSamples::Merge(std::string_view key, std::string_view level,
                          const NumberFormat& format) {
  const auto keyAt = [this](std::size_t i) { return KeyOf(i); };
  const auto known = indexOfKey_.Find(key, keyAt);
  if (!known) {
    std::string entry(key);
    entry += ';';
    entry += level;
    entries_.push_back(std::move(entry));
    const std::size_t added = entries_.size() - 1;
    heads_.emplace_back();
    headSizes_.emplace_back();
    levels_.emplace_back();
    // Needs the rows just added, and must precede the insertion by time, which reads
    // TimeOf(added).
    Describe(added);
    indexOfKey_.Insert(key, added, keyAt);
    bool first = false;
    if (key.size() >= kTimeLength) {
      first =
          indexOfTime_.Insert(TimeOf(added), added, [this](std::size_t i) { return TimeOf(i); });
    } else {
      shortKeys_.push_back(added);
    }
    firstOfTime_.push_back(first);
    return;
  }
  std::string& entry = entries_[*known];
  const double newLevel = ReadDecimalNumber(level);
  // Compared as numbers: after "9.0", a level "10.0" wins and is stored as "10".
  if (ReadDecimalNumber(LevelText(entry)) < newLevel) {
    entry.assign(key);
    entry += ';';
    format.AppendAsText(entry, newLevel);
    // With a short key the new level also changes the first 19 characters.
    Describe(*known);
  }
}

void SignalSamples::Describe(std::size_t i) {
  const std::string_view entry(entries_[i]);
  const std::string_view head = entry.substr(0, kTimeLength);
  std::copy(head.begin(), head.end(), heads_[i].begin());
  headSizes_[i] = static_cast<std::uint8_t>(head.size());
  levels_[i] = ReadDecimalNumber(LevelText(entry));
}

}  // namespace morvik
