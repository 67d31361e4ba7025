// The times of receptions as the inputs write them, and as the archive writes them back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/reception.h"

namespace morvik {

// A time of the SatNOGS database or of a capture, UTC unless it says otherwise:
// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS", then optionally a fraction of a second (".5",
// ".123456": precise, cut to the millisecond) and a zone ("Z", " UTC", "+02:00", "-0130"). The
// whole text must be such a time; nullopt otherwise, or for a date that does not exist.
std::optional<ReceptionTime> ReadReceptionTime(std::string_view text);

// The time of a KISS timestamp frame (from its command byte on), read as the decoder reads it:
// 8 bytes beginning with 0 are milliseconds since 1970 (precise); otherwise the first 19
// characters are the time in whole seconds, precise when a fraction follows them.
std::optional<ReceptionTime> StampReceptionTime(std::span<const std::uint8_t> stampFrame);

// "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string IsoReceptionTime(std::int64_t milliseconds);

}  // namespace morvik
