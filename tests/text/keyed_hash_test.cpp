#include "text/keyed_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "support/colliding_keys.h"

namespace morvik {
namespace {

// The published SipHash-2-4 vectors (key 00 01 ... 0f, message 00 01 ... n-1): the rounds, the
// word order and the length byte are those of SipHash, whatever the number of rounds used.
TEST(SipHashTest, MatchesThePublishedVectors) {
  const SipHash<2, 4> hash({0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL});
  std::string message;
  for (char c = 0; c < 15; ++c) message += c;
  EXPECT_EQ(hash(""), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ(hash(message), 0xa129ca6149be45e5ULL);
}

TEST(KeyedTextHashTest, EachHashHasAKeyOfItsOwn) {
  const KeyedTextHash one;
  const KeyedTextHash other;
  EXPECT_EQ(one("2026-03-14 10:21:07"), one("2026-03-14 10:21:07"));
  EXPECT_NE(one("2026-03-14 10:21:07"), other("2026-03-14 10:21:07"));
}

// Keys written to collide under the library's unkeyed hash are spread by the keyed one.
TEST(KeyedTextHashTest, SpreadsKeysThatCollideUnderTheUnkeyedHash) {
  const auto keys = testing::KeysWithOneStdHash(1000);
  const KeyedTextHash keyed;
  std::set<std::size_t> unkeyed;
  std::set<std::uint64_t> spread;
  std::set<std::uint64_t> slots;  // where they would start in a table of 4096 slots
  for (const std::string& key : keys) {
    unkeyed.insert(std::hash<std::string_view>{}(key));
    spread.insert(keyed(key));
    slots.insert(keyed(key) & 4095);
  }
  EXPECT_EQ(unkeyed.size(), 1u);
  EXPECT_EQ(spread.size(), keys.size());
  EXPECT_GT(slots.size(), 700u);
}

}  // namespace
}  // namespace morvik
