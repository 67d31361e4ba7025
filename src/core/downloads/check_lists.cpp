/*
 * Formats entries of the two check lists as text when one is asked for. Both EntryText functions
 * take an index past the numbered entries as the closing range entry. So i must be below Size(),
 * or an empty lastUnnumbered_ may be dereferenced.
 */
#include "downloads/check_lists.h"

#include "downloads/file_catalogue.h"
#include "downloads/fragment_frame.h"
#include "text/number_format.h"

namespace morvik {

namespace {

// "012 | " and the hex digits of 192 zero bytes.
std::string Placeholder(std::size_t checkNumber) {
  std::string number = IntegerText(static_cast<std::int64_t>(checkNumber));
  // Pads to three digits: 7 becomes 007, while 123 stays as it is.
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  number += kCatalogueSeparator;
  number.append(static_cast<std::size_t>(2 * kFragmentBytes), '0');
  return number;
}

}  // namespace

std::string UnnumberedEntryText(std::int64_t last) {
  std::string text = IntegerText(kFirstUnnumberedFragment);
  text += '-';
  AppendInteger(text, last);
  return text;
}

std::string MissingFragments::EntryText(std::size_t i) const {
  return i < numbered_.size() ? IntegerText(numbered_[i]) : UnnumberedEntryText(*lastUnnumbered_);
}

std::string FilledFragments::EntryText(std::size_t i) const {
  if (i >= slots_.size()) return UnnumberedEntryText(*lastUnnumbered_);
  const FileFragment* found = Found(i);
  return found != nullptr ? FileFragmentText(*found) : Placeholder(i);
}

}  // namespace morvik
