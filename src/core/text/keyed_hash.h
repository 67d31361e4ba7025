// SipHash over a text, with a key drawn for each hash object. A file cannot be written to make
// its texts collide, since the key is never known outside the process: tables indexed by texts
// from a file keep their speed whatever the file holds.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string_view>

namespace morvik {

template <int kCompressionRounds, int kFinalRounds>
class SipHash {
 public:
  using Key = std::array<std::uint64_t, 2>;

  explicit SipHash(Key key) : key_(key) {}

  std::uint64_t operator()(std::string_view text) const {
    std::uint64_t v0 = key_[0] ^ 0x736f6d6570736575ULL;
    std::uint64_t v1 = key_[1] ^ 0x646f72616e646f6dULL;
    std::uint64_t v2 = key_[0] ^ 0x6c7967656e657261ULL;
    std::uint64_t v3 = key_[1] ^ 0x7465646279746573ULL;
    const auto round = [&] {
      v0 += v1;
      v1 = std::rotl(v1, 13);
      v1 ^= v0;
      v0 = std::rotl(v0, 32);
      v2 += v3;
      v3 = std::rotl(v3, 16);
      v3 ^= v2;
      v0 += v3;
      v3 = std::rotl(v3, 21);
      v3 ^= v0;
      v2 += v1;
      v1 = std::rotl(v1, 17);
      v1 ^= v2;
      v2 = std::rotl(v2, 32);
    };
    const auto compress = [&](std::uint64_t word) {
      v3 ^= word;
      for (int i = 0; i < kCompressionRounds; ++i) round();
      v0 ^= word;
    };

    const std::size_t whole = text.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) compress(LittleEndianWord(text.substr(at, 8)));
    std::uint64_t last = static_cast<std::uint64_t>(text.size()) << 56;
    last |= LittleEndianWord(text.substr(whole));
    compress(last);
    v2 ^= 0xff;
    for (int i = 0; i < kFinalRounds; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
  }

 private:
  // Up to eight bytes, the first the lowest.
  static std::uint64_t LittleEndianWord(std::string_view bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
      word = word << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return word;
  }

  Key key_;
};

// SipHash-1-3 under a key of its own from the system's random source.
class KeyedTextHash {
 public:
  KeyedTextHash() : hash_(DrawKey()) {}
  std::uint64_t operator()(std::string_view text) const { return hash_(text); }

 private:
  static SipHash<1, 3>::Key DrawKey() {
    std::random_device source;
    SipHash<1, 3>::Key key{};
    for (std::uint64_t& half : key) half = std::uint64_t{source()} << 32 | source();
    return key;
  }

  SipHash<1, 3> hash_;
};

}  // namespace morvik
