// A span of UTC times as the user types it for the archive: FROM and TO, each
// "YYYY-MM-DD[ HH:MM[:SS]]" (the time as the same word or the next). A bound covers the whole of
// what it names: FROM from the start of its day, minute or second, TO to the end of its day,
// minute or second, so that "2026-03-01 2026-03-31" is the whole of March.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/station_values.h"

namespace morvik {

struct UtcSpan {
  // Milliseconds since 1970 UTC, both included; none: from the first frame, to the last.
  std::optional<std::int64_t> fromMilliseconds;
  std::optional<std::int64_t> toMilliseconds;
  friend bool operator==(const UtcSpan&, const UtcSpan&) = default;
};

// No words: everything. One time, or two; a FROM after its TO is refused.
Checked<UtcSpan> ReadUtcSpan(std::span<const std::string> words);

// How a span names what it holds in a file name: "2026-03-14", "2026-03-14T1021",
// "2026-03-14T102107" for FROM, then "_" and the same for TO (written as its day, minute or
// second when it ends one); empty for everything.
std::string UtcSpanName(const UtcSpan& span);

// "YYYY-MM-DDTHHMMSS" of a time, for a file name.
std::string CompactUtcTime(std::int64_t milliseconds);

}  // namespace morvik
