// Texts of durations and calendar times shown in the record view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// The zone of every time the program shows: the records' times, the stamps of a capture and the
// clock of a live link are UTC.
inline constexpr std::string_view kRecordTimeZone = "UTC";

// What a window writes beside a text it shows, so that the text's times say their zone:
// kRecordTimeZone when the text holds a time of day (HH:MM) and does not name the zone itself
// ("2026-03-14 10:21:00 UTC" of a SatNOGS export does); empty otherwise.
std::string_view TimeZoneNote(std::string_view shown);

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
