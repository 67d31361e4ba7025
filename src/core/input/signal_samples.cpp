/*
 * Keeps one "key;level" entry per key, holding the highest level merged so far, with indexOfKey_
 * leading from a key to its place in entries_.
 */
#include "input/signal_samples.h"

namespace morvik {

std::string_view SignalSamples::LevelText(std::string_view entry) {
  const std::size_t separator = entry.find(';');
  return separator == std::string_view::npos ? std::string_view() : entry.substr(separator + 1);
}

void SignalSamples::Merge(std::string_view key, std::string_view level,
                          const NumberFormat& format) {
  const auto [it, added] = indexOfKey_.try_emplace(std::string(key), entries_.size());
  if (added) {
    std::string entry(key);
    entry += ';';
    entry += level;
    entries_.push_back(std::move(entry));
    return;
  }
  std::string& entry = entries_[it->second];
  const double newLevel = ReadDecimalNumber(level);
  // Levels compare as numbers, not text; an equal or lower one leaves the entry's original wording
  // untouched.
  if (ReadDecimalNumber(LevelText(entry)) < newLevel) {
    entry.assign(key);
    entry += ';';
    format.AppendAsText(entry, newLevel);
  }
}

}  // namespace morvik
