#include "archive/content_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "io/input_file.h"

namespace morvik {

namespace {

constexpr std::size_t kReadBlock = 1 << 18;

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::variant<ContentDigest, IoError> DigestOfFile(const std::string& path) {
  auto opened = OpenRegularFile(path);
  if (auto* error = std::get_if<IoError>(&opened)) return std::move(*error);
  std::FILE* file = std::get<OpenedFile>(opened).file.get();
  const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return IoError{ENOMEM, "SHA-256 is not available"};
  }
  ContentDigest digest;
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBlock);
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(block.get(), 1, kReadBlock, file);
    EVP_DigestUpdate(context.get(), block.get(), got);
    digest.size += got;
    if (got < kReadBlock) {
      if (std::ferror(file)) return IoError::FromErrno(errno);
      break;
    }
  }
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.sha256.data(), &length);
  return digest;
}

}  // namespace morvik
