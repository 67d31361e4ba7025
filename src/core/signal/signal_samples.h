// SignalSamples: the received signal levels of every Continuum file loaded in a run, one entry
// "key;level" per distinct key (a time text), in order of first arrival. When a key comes again,
// the larger level stays: it is then written back as a number as text.
//
// Beside the entries it keeps what the signal chart reads of each, the entry's first 19
// characters and its level read as a decimal number, in two compact arrays, and the entry of each
// second (the first entry whose first 19 characters are those of a time) in an index, all kept up
// as entries arrive or change: a chart of a year of samples reads no text of a million entries
// and indexes nothing anew.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

  static constexpr std::size_t kTimeLength = 19;
  // The first 19 characters of entry i (fewer when it is shorter).
  std::string_view TimeOf(std::size_t i) const { return {heads_[i].data(), headSizes_[i]}; }
  // The text after entry i's first ";" read as a decimal number.
  double Level(std::size_t i) const { return levels_[i]; }
  // The first entry, in list order, whose first 19 characters equal the first 19 characters of
  // time. Entry near is tried first, and the few after it: records and samples mostly come in
  // the order of their times, so the entry after the last one found is mostly the one.
  std::optional<std::size_t> FirstOfTime(std::string_view time, std::size_t near = 0) const;

 private:
  std::string_view KeyOf(std::size_t i) const {
    const std::string_view entry(entries_[i]);
    return entry.substr(0, entry.find(';'));
  }

  // The first 19 characters and the level of entry i, from its text.
  void Describe(std::size_t i);

  std::vector<std::string> entries_;
  std::vector<std::array<char, kTimeLength>> heads_;
  std::vector<std::uint8_t> headSizes_;
  std::vector<double> levels_;
  TextKeyIndex indexOfKey_;
  // Entries with keys of 19 characters or more, by their first 19 characters; firstOfTime_ says
  // which entry is the first of its 19 characters.
  TextKeyIndex indexOfTime_;
  std::vector<bool> firstOfTime_;
  // Entries with shorter keys: their first 19 characters run into the level, which a later merge
  // may write anew, so they are compared when asked for.
  std::vector<std::size_t> shortKeys_;
};

}  // namespace morvik
