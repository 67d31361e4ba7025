// Keys that all have the same std::hash<std::string_view> of the GNU C++ library, as an attacker
// would write them into a Continuum file: 16 bytes each, a printable first half and a second half
// worked out backwards through the hash, so that every key reaches the same final state. None
// holds a field separator, a line end or another control character (a Continuum line with one is
// not charted).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace morvik::testing {

namespace colliding_keys_detail {

// The GNU library's byte hash on 64-bit systems: each 8-byte word w enters as
// ShiftMix(w * kMultiplier) * kMultiplier, both steps invertible.
inline constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;
inline constexpr std::uint64_t kSeed = 0xc70f6907ULL;

inline std::uint64_t ShiftMix(std::uint64_t v) {
  return v ^ (v >> 47);
}  // its own inverse

inline std::uint64_t Inverse(std::uint64_t odd) {
  std::uint64_t inverse = odd;
  for (int i = 0; i < 6; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}

inline std::uint64_t WordOf(const char* bytes) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
  return word;
}

}  // namespace colliding_keys_detail

inline std::vector<std::string> KeysWithOneStdHash(std::size_t count) {
  using namespace colliding_keys_detail;
  const std::uint64_t inverse = Inverse(kMultiplier);
  const std::uint64_t start = kSeed ^ (16 * kMultiplier);
  constexpr std::uint64_t kCommonState = 0x0123456789abcdefULL;
  std::vector<std::string> keys;
  keys.reserve(count);
  for (std::uint64_t n = 0; keys.size() < count; ++n) {
    char first[9];
    std::snprintf(first, sizeof first, "k%07llu", static_cast<unsigned long long>(n % 10000000));
    const std::uint64_t afterFirst =
        (start ^ (ShiftMix(WordOf(first) * kMultiplier) * kMultiplier)) * kMultiplier;
    // The second word must enter as kCommonState ^ afterFirst.
    std::uint64_t second = ShiftMix((kCommonState ^ afterFirst) * inverse) * inverse;
    std::string key(first, 8);
    bool usable = true;
    for (int i = 0; i < 8; ++i, second >>= 8) {
      const char c = static_cast<char>(second & 0xff);
      const auto byte = static_cast<unsigned char>(c);
      const bool control = (byte < 0x20 && c != '\t') || byte == 0x7F;
      usable = usable && c != ',' && c != ';' && !control;
      key += c;
    }
    if (usable) keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace morvik::testing
