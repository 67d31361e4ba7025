// Two-line element sets (TLE) as the satellite catalogues publish them: two lines of 69 columns,
// or three with a name line before them. A file is read whole or refused at its first bad line,
// with the line's number and why; the element set of the satellite is then chosen by its NORAD
// catalogue number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvik {

// A larger file is refused: the whole public catalogue of some 30,000 objects takes 7 MiB.
inline constexpr std::uint64_t kTleFileMostBytes = 16 << 20;

// Elements older or younger than this at a record's time no longer give its position well.
inline constexpr double kElementsAgeWarningDays = 14;

struct TwoLineElements {
  std::string name;  // of a three-line entry ("0 " of Space-Track taken off); or empty
  std::int64_t catalogueNumber = 0;  // NORAD; an Alpha-5 number ("A0001") read as 100001
  char classification = 'U';
  std::string designator;     // international designator (launch year, number and piece), trimmed
  int epochYear = 0;          // four digits: 57 to 99 are 1957 to 1999, 00 to 56 are 2000 to 2056
  double epochDay = 0;        // day of the year and its fraction, 1.0 at the year's first midnight
  double epoch = 0;           // the same instant as UTC seconds since 1970
  double meanMotionDot = 0;   // half the first derivative of the mean motion, rev/day^2
  double meanMotionDdot = 0;  // a sixth of its second derivative, rev/day^3
  double bstar = 0;           // drag term, 1/earth radii
  int ephemerisType = 0;
  int elementSetNumber = 0;
  double inclination = 0;        // degrees, 0 to 180
  double rightAscension = 0;     // of the ascending node, degrees
  double eccentricity = 0;       // 0 to under 1
  double argumentOfPerigee = 0;  // degrees
  double meanAnomaly = 0;        // degrees
  double meanMotion = 0;         // revolutions per day, above 0
  std::int64_t revolutionNumber = 0;
  std::int64_t firstLine = 0;  // the entry's first line in its file, from 1
};

struct TleProblem {
  std::int64_t line = 0;  // from 1; 0 for the file as a whole
  std::string why;
  friend bool operator==(const TleProblem&, const TleProblem&) = default;
};

// "line 7: <why>", or the reason alone for the whole file.
std::string TleProblemText(const TleProblem& problem);

// Every element set of a text, in its order; blank lines are skipped. A text that is not a TLE
// file (too large, binary, a line out of place or malformed) is refused at its first bad line.
std::variant<std::vector<TwoLineElements>, TleProblem> ParseTle(std::string_view text);

// The element set of the satellite with the given NORAD number or, without one, of the only
// satellite of the file; of several sets of one satellite, the one with the latest epoch.
// Otherwise why none can be chosen.
std::variant<TwoLineElements, std::string> ChooseElements(
    const std::vector<TwoLineElements>& entries, std::optional<std::int64_t> norad);

// How the program names the satellite of an element set: "MORVIK-1 (NORAD 99999)", or
// "NORAD 99999" without a name.
std::string SatelliteLabel(const TwoLineElements& elements);

// Days from the epoch to a time (UTC seconds since 1970); negative before the epoch.
inline double ElementsAgeDays(const TwoLineElements& elements, double time) {
  return (time - elements.epoch) / 86400;
}

}  // namespace morvik
