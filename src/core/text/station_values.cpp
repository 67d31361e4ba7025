#include "text/station_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/ascii_case.h"
#include "text/trim.h"

namespace morvik {

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional sign, digits and at most one "." with a digit somewhere; no exponent, no "inf".
std::optional<double> DecimalNumber(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty() || std::count(digits.begin(), digits.end(), '.') > 1 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return IsDigit(c) || c == '.'; }) ||
      !std::any_of(digits.begin(), digits.end(), IsDigit))
    return std::nullopt;
  double value = 0;
  const char* begin = digits.data();
  const auto [end, error] = std::from_chars(begin, begin + digits.size(), value);
  if (error != std::errc() || end != begin + digits.size()) return std::nullopt;
  return text.front() == '-' ? -value : value;
}

Checked<double> NumberWithin(std::string_view text, double lowest, double highest,
                             std::string_view what) {
  const std::string_view trimmed = TrimBlanks(text);
  const std::optional<double> value = DecimalNumber(trimmed);
  if (!value || *value < lowest || *value > highest)
    return Refused{Quoted(trimmed) + " is not " + std::string(what)};
  return *value;
}

}  // namespace

Checked<std::string> CheckCallsign(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  const auto refused = [&] {
    return Refused{Quoted(trimmed) +
                   " is not a callsign: 3 to 15 letters, digits, \"/\" or \"-\", with a letter "
                   "and a digit"};
  };
  if (trimmed.size() < 3 || trimmed.size() > 15) return refused();
  const auto letterOrDigit = [](char c) { return IsLetter(c) || IsDigit(c); };
  if (!letterOrDigit(trimmed.front()) || !letterOrDigit(trimmed.back())) return refused();
  if (!std::all_of(trimmed.begin(), trimmed.end(),
                   [&](char c) { return letterOrDigit(c) || c == '/' || c == '-'; }) ||
      !std::any_of(trimmed.begin(), trimmed.end(), IsLetter) ||
      !std::any_of(trimmed.begin(), trimmed.end(), IsDigit))
    return refused();
  std::string callsign(trimmed);
  for (char& c : callsign)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return callsign;
}

Checked<double> CheckLatitude(std::string_view text) {
  return NumberWithin(text, -90, 90,
                      "a latitude: a number from -90 to 90 (degrees, north positive, \".\" as "
                      "its point)");
}

Checked<double> CheckLongitude(std::string_view text) {
  return NumberWithin(text, -180, 180,
                      "a longitude: a number from -180 to 180 (degrees, east positive, \".\" as "
                      "its point)");
}

Checked<double> CheckAltitude(std::string_view text) {
  return NumberWithin(text, -1000, 100000,
                      "an altitude: a number of metres from -1000 to 100000 (\".\" as its point)");
}

Checked<std::int64_t> CheckNorad(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  std::int64_t number = 0;
  const char* begin = trimmed.data();
  const auto [end, error] = std::from_chars(begin, begin + trimmed.size(), number);
  if (trimmed.empty() || !IsDigit(trimmed.front()) || error != std::errc() ||
      end != begin + trimmed.size() || number < 1 || number > 999'999'999)
    return Refused{Quoted(trimmed) +
                   " is not a NORAD catalogue number: a whole number from 1 to 999999999"};
  return number;
}

Checked<std::string> CheckForwardUrl(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  const auto refused = [&] {
    return Refused{Quoted(trimmed) +
                   " is not a URL to forward to: http://HOST/PATH or https://HOST/PATH"};
  };
  std::string_view rest;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (trimmed.size() > scheme.size() &&
        EqualsIgnoringCase(trimmed.substr(0, scheme.size()), scheme))
      rest = trimmed.substr(scheme.size());
  }
  const auto control = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; };
  if (rest.empty() || rest.size() > 2000 || std::any_of(trimmed.begin(), trimmed.end(), control))
    return refused();
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos)
    return refused();
  return std::string(trimmed);
}

std::string PositionText(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

Checked<std::string> CheckImportStation(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  for (const std::string_view name : {std::string_view("SatNOGS"), std::string_view("local")}) {
    if (EqualsIgnoringCase(trimmed, name)) return std::string(name);
  }
  const auto callsign = CheckCallsign(trimmed);
  if (std::holds_alternative<Refused>(callsign)) {
    return Refused{Quoted(trimmed) +
                   " is not a station: a callsign (3 to 15 letters, digits, \"/\" or \"-\", "
                   "with a letter and a digit), SatNOGS or local"};
  }
  return callsign;
}

}  // namespace morvik
