#include "downloads/file_digest.h"

#include <openssl/evp.h>

#include <algorithm>

namespace morvik {

std::optional<Md5Digest> Md5Of(std::span<const std::uint8_t> bytes) {
  Md5Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
      length != digest.size())
    return std::nullopt;
  return digest;
}

bool DigestCheck::Right() const {
  return file && std::equal(announced.begin(), announced.end(), file->begin());
}

DigestCheck CheckDigest(const AnnouncedDigest& announced, std::span<const std::uint8_t> file) {
  return {announced, Md5Of(file)};
}

}  // namespace morvik
