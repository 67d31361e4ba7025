// The times of records and beacon lines as the exports for other programs write them: the time
// texts the readers give ("2026-03-14 10:21:00", a SatNOGS export's "... UTC") are UTC; one that
// does not begin with a real date and time gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// Milliseconds since 1970-01-01 00:00:00 UTC.
std::optional<std::int64_t> RecordTimeMillis(std::string_view timestamp);

// ISO 8601 in UTC, "2026-03-14T10:21:00Z", appended to out; false (nothing appended) for none.
bool AppendIsoTime(std::string& out, std::string_view timestamp);

// A line of the beacon log, "<time>: <text>", taken apart. A line whose time names no date and
// time has no time, and its text is not looked for.
struct BeaconLine {
  std::optional<std::int64_t> millis;
  std::string_view text;
};
BeaconLine SplitBeaconLine(std::string_view line);

}  // namespace morvik
