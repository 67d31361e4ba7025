// The values of the receiving station as the user types them (its callsign, position, the
// satellite's catalogue number, where frames are forwarded): each is checked as it is given, and
// what does not pass is refused with the reason, never stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvik {

// The receiving station: who heard a frame and where, as conf.ini keeps it and as the frames it
// forwards to the SatNOGS database name it.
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

// Why a value the user typed cannot be taken.
struct Refused {
  std::string reason;
};

// A value as the user typed it, or why it cannot be taken.
template <typename T>
using Checked = std::variant<T, Refused>;

// 3 to 15 of A-Z, 0-9, "/" and "-", with a letter and a digit, beginning and ending with a
// letter or digit ("QX0TST", "DL/QX0TST/P", "QX0TST-2"); lower case is taken as upper case.
Checked<std::string> CheckCallsign(std::string_view text);
// A decimal number with "." as its point: -90 to 90, -180 to 180, and -1000 to 100000 metres.
Checked<double> CheckLatitude(std::string_view text);
Checked<double> CheckLongitude(std::string_view text);
Checked<double> CheckAltitude(std::string_view text);
// A whole number from 1 to 999999999.
Checked<std::int64_t> CheckNorad(std::string_view text);
// An http:// or https:// URL with a host, without blanks or control characters.
Checked<std::string> CheckForwardUrl(std::string_view text);

// The shortest text that reads back as the same number, "." as its point: as conf.ini keeps
// positions.
std::string PositionText(double value);

// The station a recording is imported into the archive as: a callsign (CheckCallsign), or the
// archive's names "SatNOGS" (the network, when no observer is named) and "local" (the own station
// while it has no callsign), in any case.
Checked<std::string> CheckImportStation(std::string_view text);

}  // namespace morvik
