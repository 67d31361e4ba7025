// The receiving station: who heard a frame and where, as conf.ini keeps it and as the frames it
// forwards to the SatNOGS database name it (its values as text/station_values.h checks them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace morvik {

struct Station {
  std::string callsign;             // upper case; empty while none is set
  std::optional<double> latitude;   // degrees, north positive
  std::optional<double> longitude;  // degrees, east positive
  std::optional<double> altitude;   // metres above sea level
  // The satellite's NORAD catalogue number; no default, the user sets the number of Morvik-1.
  std::optional<std::int64_t> norad;
  std::string forwardUrl;  // where frames are forwarded; empty: they are not

  // Everything a forwarded frame must name is there.
  bool CanForward() const {
    return !callsign.empty() && latitude && longitude && norad && !forwardUrl.empty();
  }
  friend bool operator==(const Station&, const Station&) = default;
};

}  // namespace morvik
