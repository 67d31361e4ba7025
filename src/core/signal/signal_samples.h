// SignalSamples: the received signal levels of every Continuum file loaded in a run, one entry
// "key;level" per distinct key (a time text), in order of first arrival. When a key comes again,
// the larger level stays: it is then written back as a number as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/number_format.h"
#include "text/text_key_index.h"

namespace morvik {

class SignalSamples {
 public:
  const std::vector<std::string>& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }

  // Keys are compared as exact texts, case and blanks included; equal levels change nothing.
  void Merge(std::string_view key, std::string_view level, const NumberFormat& format);

  // The text after the entry's first ";".
  static std::string_view LevelText(std::string_view entry);

 private:
  std::string_view KeyOf(std::size_t i) const {
    const std::string_view entry(entries_[i]);
    return entry.substr(0, entry.find(';'));
  }

  std::vector<std::string> entries_;
  TextKeyIndex indexOfKey_;
};

}  // namespace morvik
