// A reception: one station's hearing of a frame of the satellite, as the archive takes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvik {

// A time in milliseconds since 1970-01-01 UTC, and whether it was received to the millisecond
// (precise) or in whole seconds.
struct ReceptionTime {
  std::int64_t milliseconds = 0;
  bool precise = false;
  friend bool operator==(const ReceptionTime&, const ReceptionTime&) = default;
};

struct Reception {
  std::span<const std::uint8_t> ax25;  // the AX.25 frame from its first address byte
  std::string_view station;            // a callsign, "local", "SatNOGS", a SatNOGS observer
  ReceptionTime time;
  std::string_view source;  // a file's path, a link's URL, "satnogs"
};

// A reception as the archive gives it back.
struct StoredReception {
  std::string station;
  ReceptionTime time;
  std::string source;
  friend bool operator==(const StoredReception&, const StoredReception&) = default;
};

}  // namespace morvik
