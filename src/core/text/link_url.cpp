/*
 * Turns a link URL into a LinkUrl and back into text. ParseLinkUrl picks the parser by the scheme,
 * which must match exactly in lower case, and each parser returns either the filled link or a
 * message saying what is wrong. Text writes a form that the same parsers accept for any link they
 * produced.
 */
#include "text/link_url.h"

#include <charconv>

namespace morvik {

namespace {

constexpr std::string_view kKissTcpScheme = "kiss-tcp://";
constexpr std::string_view kAgwScheme = "agw://";
constexpr std::string_view kSerialScheme = "kiss-serial:";
constexpr std::string_view kBaudParameter = "baud=";
constexpr unsigned kHighestBaud = 4'000'000;

// The whole text must be one number within low and high, so "8001/" fails. value may be written
// even when the range check fails, so it counts only after true.
template <typename Number>
bool ReadNumber(std::string_view text, Number low, Number high, Number& value) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
         value <= high;
}

std::variant<LinkUrl, std::string> ParseHostAndPort(std::string_view rest, LinkUrl url) {
  std::string_view host;
  std::string_view port;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    // The length is tested before the character after the bracket is read. "[::1]:8001" gives host
    // "::1" and port "8001".
    if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
      return std::string("an IPv6 address is written [ADDRESS]:PORT");
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
  } else {
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::string("the port is missing (HOST:PORT)");
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    // The split was at the last colon, so another one in the host means an address without
    // brackets, where "::1:8001" would not show where the port begins.
    if (host.find(':') != std::string_view::npos)
      return std::string("an IPv6 address is written [ADDRESS]:PORT");
  }
  if (host.empty()) return std::string("the host is missing (HOST:PORT)");
  for (const char c : host) {
    // The cast keeps bytes from 0x80 on out of the control range where char is signed.
    if (c == '/' || c == '?' || c == '#' || c == '@' || static_cast<unsigned char>(c) <= ' ')
      return std::string("the host holds a character that no host name has");
  }
  std::uint16_t number = 0;
  if (!ReadNumber<std::uint16_t>(port, 1, 65535, number))
    return std::string("the port must be a number from 1 to 65535");
  url.host = std::string(host);
  url.port = number;
  return url;
}

std::variant<LinkUrl, std::string> ParseSerial(std::string_view rest) {
  LinkUrl url;
  url.kind = LinkKind::kKissSerial;
  // Without "?" the position is npos, and substr then takes the whole rest as the device.
  const std::size_t question = rest.find('?');
  const std::string_view device = rest.substr(0, question);
  if (device.empty()) return std::string("the serial device is missing (kiss-serial:DEVICE)");
  for (const char c : device) {
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7F')
      return std::string("the serial device holds a control character");
  }
  url.device = std::string(device);
  // baud keeps its default here. Once a "?" is present, a valid baud=N must follow, so "DEVICE?"
  // alone is refused.
  if (question == std::string_view::npos) return url;
  const std::string_view query = rest.substr(question + 1);
  if (!query.starts_with(kBaudParameter))
    return std::string("the only setting of a serial link is baud=N");
  if (!ReadNumber<unsigned>(query.substr(kBaudParameter.size()), 1, kHighestBaud, url.baud))
    return "the speed must be a number of baud from 1 to " + std::to_string(kHighestBaud);
  return url;
}

}  // namespace

std::string LinkUrl::Text() const {
  switch (kind) {
    case LinkKind::kKissSerial:
      // The speed is written even when it is the default: "kiss-serial:COM3" comes back as
      // "kiss-serial:COM3?baud=9600".
      return std::string(kSerialScheme) + device + "?baud=" + std::to_string(baud);
    case LinkKind::kKissTcp:
    case LinkKind::kAgw:
      break;
  }
  const std::string_view scheme = kind == LinkKind::kAgw ? kAgwScheme : kKissTcpScheme;
  // The host is kept without brackets, so a colon in it is the sign to put them back.
  const bool ipv6 = host.find(':') != std::string::npos;
  return std::string(scheme) + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::variant<LinkUrl, std::string> ParseLinkUrl(std::string_view text) {
  if (text.starts_with(kKissTcpScheme)) {
    return ParseHostAndPort(text.substr(kKissTcpScheme.size()), LinkUrl{});
  }
  if (text.starts_with(kAgwScheme)) {
    LinkUrl url;
    url.kind = LinkKind::kAgw;
    return ParseHostAndPort(text.substr(kAgwScheme.size()), url);
  }
  if (text.starts_with(kSerialScheme)) return ParseSerial(text.substr(kSerialScheme.size()));
  return std::string(
      "a link is kiss-tcp://HOST:PORT, agw://HOST:PORT or kiss-serial:DEVICE?baud=N");
}

}  // namespace morvik
