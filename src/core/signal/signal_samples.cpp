#include "signal/signal_samples.h"

namespace morvik {

std::string_view SignalSamples::LevelText(std::string_view entry) {
  const std::size_t separator = entry.find(';');
  return separator == std::string_view::npos ? std::string_view() : entry.substr(separator + 1);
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
    indexOfKey_.Insert(key, entries_.size() - 1, keyAt);
    return;
  }
  std::string& entry = entries_[*known];
  const double newLevel = ReadDecimalNumber(level);
  if (ReadDecimalNumber(LevelText(entry)) < newLevel) {
    entry.assign(key);
    entry += ';';
    format.AppendAsText(entry, newLevel);
  }
}

}  // namespace morvik
