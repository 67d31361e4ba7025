// One frame as the SatNOGS database takes it by the Simple Downlink Share Convention (SiDS): an
// HTTP POST whose application/x-www-form-urlencoded body holds the fields noradID, source,
// timestamp, frame, locator, longitude, latitude and version in this order, the same text also
// appended to the URL as its query, as the SDR decoders of the community send it, so that every
// SiDS server takes it.
//
// The encoding is libcurl's (curl_easy_escape), the percent-encoding of the HTML living
// standard's form encoding and RFC 1866 with one difference that every server reads alike: the
// unreserved characters A-Z a-z 0-9 - . _ ~ stand as they are, every other byte (a blank too)
// becomes %XX with upper-case hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvik {

// The receiving station: its callsign, its position in degrees (north and east positive) and the
// NORAD catalogue number of the satellite it receives.
struct SidsStation {
  std::string callsign;
  double latitude = 0;
  double longitude = 0;
  std::int64_t norad = 0;

  friend bool operator==(const SidsStation&, const SidsStation&) = default;
};

// A frame to forward: the UTC time it was received, "YYYY-MM-DD HH:MM:SS.mmm" (see
// SidsTimestamp), and the AX.25 frame without the KISS command byte.
struct ForwardedFrame {
  std::string time;
  std::vector<std::uint8_t> ax25;

  friend bool operator==(const ForwardedFrame&, const ForwardedFrame&) = default;
};

// The timestamp field, "2026-12-14T19:48:40.123Z", from a UTC time text "YYYY-MM-DD HH:MM:SS"
// (a "T" in place of the blank too) with an optional fraction of 1 to 9 digits and an optional
// "Z" or " UTC" after it: exactly three decimals, whole seconds giving .000, one or two digits
// filled with zeros, more cut (never rounded: a time is not moved into the next second). nullopt
// for any other text and for a date or time that does not exist.
std::optional<std::string> SidsTimestamp(std::string_view time);

// The position fields: the absolute value rounded to 5 decimals (the nearest to the exact value
// of the double, ties to even), always with 5 decimals and a "." decimal point, and the
// upper-case hemisphere letter; a value that rounds to zero is north or east. 49.73145 gives
// "49.73145N", -8.95564 gives "8.95564W", 0 gives "0.00000N" and "0.00000E". The station's
// position is checked where it is set (latitude -90 to 90, longitude -180 to 180).
std::string SidsLatitude(double degrees);
std::string SidsLongitude(double degrees);

struct SidsField {
  std::string_view name;
  std::string value;

  friend bool operator==(const SidsField&, const SidsField&) = default;
};

// The fields of a frame's request in their order, not yet encoded: noradID (the number), source
// (the callsign), timestamp, frame (upper-case hex without blanks), locator "longLat",
// longitude, latitude, version (the program's). nullopt when the frame's time is not a UTC time
// (SidsTimestamp).
std::optional<std::vector<SidsField>> SidsFields(const SidsStation& station,
                                                 const ForwardedFrame& frame);

// "name=value&name=value", every name and value encoded.
std::string FormEncoded(const std::vector<SidsField>& fields);

// The URL with the query appended: after "?", or after "&" when the URL has a query already
// (nothing between when it ends with "?" or "&"); a "#fragment" stays at the end.
std::string WithQuery(std::string_view url, std::string_view query);

struct SidsRequest {
  std::string url;   // the server's URL with the fields as its query
  std::string body;  // the same fields, the form body of the POST
};

std::optional<SidsRequest> BuildSidsRequest(std::string_view url, const SidsStation& station,
                                            const ForwardedFrame& frame);

// Why a URL cannot be forwarded to, or nullopt when it can: an http or https URL with a host, as
// libcurl reads it.
std::optional<std::string> ForwardUrlProblem(const std::string& url);

}  // namespace morvik
