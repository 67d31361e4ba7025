// Texts of durations and calendar times shown in the record view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// "<days>d hh:mm:ss": 86400 gives 1d 00:00:00.
std::string FormatUptime(std::int64_t seconds);

// 1970-01-01 00:00:00 plus the given whole seconds, plain calendar arithmetic without time zones,
// as YYYY-MM-DD HH:MM:SS; empty when the date falls outside the years 100 to 9999.
std::optional<std::string> UnixTimeToDate(double seconds);

// The reverse for a time text that begins with YYYY-MM-DD HH:MM:SS (what follows is ignored): its
// seconds since 1970-01-01 00:00:00; nullopt when the text does not begin so or names no real
// date and time of the years 100 to 9999.
std::optional<std::int64_t> DateToUnixTime(std::string_view text);

}  // namespace morvik
