// "Go to record or time": what the user typed, read as a record number or a time, and the record
// it names.
//
//   12345, #12345            that record (1 to RecordCount)
//   2026-03-14 10:21:05      the first record whose time begins with the text, else the record
//   2026-03-14 10:21         with the earliest time after it (times compare as their text, so
//   2026-03-14               the records need not be in time order); ISO 8601 is read too:
//   2026-03-14T10:21:05Z     "T" for the blank, a "Z" and fractions of a second after it
//   10:21, 10:21:05          the first record whose time of day begins with the text, else as
//                            that time on the day of the earliest record
// All times are UTC, as the records' times are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "decoding/record_store.h"

namespace morvik {

struct FoundRecord {
  std::optional<std::int64_t> record;
  std::string problem;  // why none was found, for the StatusLine
  std::string note;     // of a record found: that the time typed lies before the records
};

FoundRecord FindRecord(std::string_view typed, const RecordStore& records);

}  // namespace morvik
