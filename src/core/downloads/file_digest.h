// The digest a header fragment announces: the first half (8 bytes) of the MD5 of the file
// (RFC 1321), and its check against the bytes of a file as reassembled or previewed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace morvik {

inline constexpr std::size_t kDigestBytes = 8;
using AnnouncedDigest = std::array<std::uint8_t, kDigestBytes>;
using Md5Digest = std::array<std::uint8_t, 16>;

// None when the system's crypto library refuses MD5 (as a FIPS-only configuration does).
std::optional<Md5Digest> Md5Of(std::span<const std::uint8_t> bytes);

// A file's MD5 against the digest announced for it.
struct DigestCheck {
  AnnouncedDigest announced{};
  std::optional<Md5Digest> file;  // none: it could not be computed

  // Right only when the file's MD5 begins with the announced bytes.
  bool Right() const;
};

DigestCheck CheckDigest(const AnnouncedDigest& announced, std::span<const std::uint8_t> file);

}  // namespace morvik
