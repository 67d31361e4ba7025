// The URLs that choose a live link.
#include "text/link_url.h"

#include <gtest/gtest.h>

#include <string>

namespace morvik::testing {
namespace {

// Each case states every field, including those its kind of link does not use: a network link has
// an empty device and 9600 baud, a serial link an empty host and port 0.
struct UrlCase {
  const char* name;
  const char* text;
  LinkKind kind;
  const char* host;
  int port;
  const char* device;
  unsigned baud;
};

class LinkUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LinkUrlTest, NamesItsLink) {
  const UrlCase& c = GetParam();
  const auto parsed = ParseLinkUrl(c.text);
  // The reason is streamed only when the assertion fails, so std::get meets the string alternative
  // there and does not throw on success.
  ASSERT_TRUE(std::holds_alternative<LinkUrl>(parsed)) << std::get<std::string>(parsed);
  const LinkUrl& url = std::get<LinkUrl>(parsed);
  EXPECT_EQ(url.kind, c.kind);
  EXPECT_EQ(url.host, c.host);
  EXPECT_EQ(url.port, c.port);
  EXPECT_EQ(url.device, c.device);
  EXPECT_EQ(url.baud, c.baud);
}

// The brackets of an IPv6 address belong to the URL and not to the host: "[::1]" gives "::1".
INSTANTIATE_TEST_SUITE_P(
    Links, LinkUrlTest,
    ::testing::Values(UrlCase{"KissTcp", "kiss-tcp://127.0.0.1:8001", LinkKind::kKissTcp,
                              "127.0.0.1", 8001, "", 9600},
                      UrlCase{"KissTcpByName", "kiss-tcp://tnc.local:8100", LinkKind::kKissTcp,
                              "tnc.local", 8100, "", 9600},
                      UrlCase{"AgwIpv6", "agw://[::1]:8000", LinkKind::kAgw, "::1", 8000, "", 9600},
                      UrlCase{"SerialDefaultSpeed", "kiss-serial:/dev/ttyUSB0",
                              LinkKind::kKissSerial, "", 0, "/dev/ttyUSB0", 9600},
                      UrlCase{"SerialWithSpeed", "kiss-serial:/dev/ttyS1?baud=1200",
                              LinkKind::kKissSerial, "", 0, "/dev/ttyS1", 1200}),
    [](const auto& info) { return std::string(info.param.name); });

class BadLinkUrlTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadLinkUrlTest, IsRefusedWithAReason) {
  const auto parsed = ParseLinkUrl(GetParam());
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_FALSE(std::get<std::string>(parsed).empty());
}

// The ports 0 and 65536 stand just outside the valid range 1 to 65535. A port must be digits
// alone, so "80x" and "+80" fail, and an IPv6 address needs its brackets, since its own colons
// hide where the port starts.
INSTANTIATE_TEST_SUITE_P(
    Links, BadLinkUrlTest,
    ::testing::Values("", "http://host:80", "kiss-tcp://host", "kiss-tcp://:8001",
                      "kiss-tcp://host:0", "kiss-tcp://host:65536", "kiss-tcp://host:80x",
                      "kiss-tcp://host:+80", "agw://::1:8000", "agw://[::1]8000",
                      "kiss-tcp://a b:1", "kiss-tcp://host/x:1", "kiss-serial:",
                      "kiss-serial:/dev/ttyS0?baud=0", "kiss-serial:/dev/ttyS0?baud=fast",
                      "kiss-serial:/dev/ttyS0?parity=even", "kiss-serial:/dev/tty\nLINK=x"));

// The IPv6 case needs Text() to put the brackets back. The serial case states its speed.
TEST(LinkUrl, IsWrittenBackAsItReads) {
  for (const char* text :
       {"kiss-tcp://127.0.0.1:8001", "agw://[::1]:8000", "kiss-serial:/dev/ttyUSB0?baud=1200"}) {
    EXPECT_EQ(std::get<LinkUrl>(ParseLinkUrl(text)).Text(), text);
  }
}

}  // namespace
}  // namespace morvik::testing
