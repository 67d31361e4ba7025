// The MD5 of a file and its check against the 8 bytes a header announces: the first half of it.
#include "downloads/file_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/frame_builder.h"
#include "text/ascii_case.h"
#include "text/hex_text.h"

namespace morvik::testing {
namespace {

struct Md5Case {
  const char* label;
  std::string text;
  const char* md5;
};

class Md5Test : public ::testing::TestWithParam<Md5Case> {};

// The test suite of RFC 1321, and the boot log of the sample pass.
TEST_P(Md5Test, IsTheDigestOfRfc1321) {
  const auto md5 = Md5Of(BytesOf(GetParam().text));
  ASSERT_TRUE(md5.has_value());
  EXPECT_EQ(LowerAscii(HexBytes(*md5)), GetParam().md5);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Md5Test,
    ::testing::Values(
        Md5Case{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        Md5Case{"A", "a", "0cc175b9c0f1b6a831c399e269772661"},
        Md5Case{"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Md5Case{"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Md5Case{"EightyDigits",
                "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
                "0",
                "57edf4a22be3c955ac49da2e2107b67a"},
        Md5Case{"SampleBootLog",
                "boot 17: reason 1 (watchdog)\n"
                "eps: battery 8.12 V, 3v3 ok, 5v ok\n"
                "adcs: magnetometer ok, gyro ok, wheels idle\n"
                "payload: 42 experiments, 1 failed\n",
                "589c9ce9745dc6b06f068d0974434534"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DigestCheckTest, IsRightOnlyWhenTheFilesMd5BeginsWithTheAnnouncedBytes) {
  const Bytes file = BytesOf("abc");  // 900150983cd24fb0 d6963f7d28e17f72
  EXPECT_TRUE(CheckDigest({0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0}, file).Right());
  // The second half, a byte off, nothing announced: wrong.
  EXPECT_FALSE(CheckDigest({0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72}, file).Right());
  EXPECT_FALSE(CheckDigest({0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb1}, file).Right());
  EXPECT_FALSE(CheckDigest({}, file).Right());
  // A digest that could not be computed proves nothing.
  EXPECT_FALSE(
      (DigestCheck{{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0}, std::nullopt}.Right()));
}

}  // namespace
}  // namespace morvik::testing
