// Where a live link connects, chosen by a URL:
//   kiss-tcp://HOST:PORT          KISS over TCP (a software TNC such as Dire Wolf, port 8001)
//   agw://HOST:PORT               AGWPE over TCP (port 8000)
//   kiss-serial:DEVICE?baud=N     KISS over a serial port, 8N1, 9600 baud unless N is given
// HOST may be a name, an IPv4 address or an IPv6 address in brackets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace morvik {

enum class LinkKind { kKissTcp, kAgw, kKissSerial };

inline constexpr unsigned kDefaultSerialBaud = 9600;

struct LinkUrl {
  LinkKind kind = LinkKind::kKissTcp;
  std::string host;  // TCP: without brackets
  std::uint16_t port = 0;
  std::string device;  // serial
  unsigned baud = kDefaultSerialBaud;

  // The URL written back in its usual form.
  std::string Text() const;
};

// The link a URL names, or why it names none.
std::variant<LinkUrl, std::string> ParseLinkUrl(std::string_view text);

}  // namespace morvik
