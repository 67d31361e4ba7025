// The file ID of a download: two bytes of every fragment frame, shown as four upper-case hex
// digits ("0A1F"), whose text order is their numeric order.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

struct FileId {
  std::uint16_t value = 0;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

std::string FileIdText(FileId id);

// Exactly four hex digits, in either case.
std::optional<FileId> ParseFileId(std::string_view text);

}  // namespace morvik
