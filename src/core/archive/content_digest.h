// What tells a file already imported: the SHA-256 of its bytes (OpenSSL's libcrypto) and its
// size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "io/io_error.h"

namespace morvik {

struct ContentDigest {
  std::array<std::uint8_t, 32> sha256{};
  std::uint64_t size = 0;
  friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
};

// The digest of a regular file's bytes as they are now.
std::variant<ContentDigest, IoError> DigestOfFile(const std::string& path);

}  // namespace morvik
