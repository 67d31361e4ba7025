/*
 * Turns an announced name into one plain file name and renames a file to it. SafeFileName cleans
 * the characters first and then tests the cleaned name, so cleaning cannot produce a reserved name
 * unnoticed. RenameToAnnouncedName stops with the reason if no name is left, then tries a hard
 * link and falls back to a rename where links are unavailable; an empty result means the file took
 * the new name.
 */
#include "downloads/announced_name.h"

#include <array>
#include <filesystem>

#include "text/ascii_case.h"
#include "text/hex_text.h"

namespace morvik {

namespace {

constexpr std::size_t kLongestName = 255;
constexpr std::string_view kRefused = "<>:\"/\\|?*";
constexpr std::array<std::string_view, 22> kDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

bool IsDeviceName(std::string_view name) {
  // Only the part before the first dot counts, less trailing blanks: "con .tar.gz" gives "con" and
  // matches CON.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (const std::string_view device : kDeviceNames) {
    if (EqualsIgnoringCase(stem, device)) return true;
  }
  return false;
}

// The names the reassembly gives its own files: the file ID's four hex digits and ".bin" or
// "_filled.bin". A download that took one would be replaced by a later reassembly of that ID.
bool IsReassemblyFileName(std::string_view name) {
  if (name.size() < 4) return false;
  for (const char c : name.substr(0, 4)) {
    if (!IsHexDigit(c)) return false;
  }
  const std::string_view ending = name.substr(4);
  return EqualsIgnoringCase(ending, ".bin") || EqualsIgnoringCase(ending, "_filled.bin");
}

}  // namespace

SafeName SafeFileName(std::string_view announced) {
  std::string name;
  for (const char c : announced) {
    // char may be signed; without the cast, bytes from 128 up could be negative and count as
    // control characters. They pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    const bool refused = byte < 32 || byte == 127 || kRefused.find(c) != std::string_view::npos;
    name += refused ? '_' : c;
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  // A name of only blanks and dots, such as "..", ends here; the message quotes the announced text
  // because name is empty.
  if (name.empty())
    return {std::nullopt,
            "the announced name \"" + std::string(announced) + "\" is not a file name"};
  if (IsDeviceName(name))
    return {std::nullopt, "the announced name \"" + name + "\" is a device name"};
  if (IsReassemblyFileName(name))
    return {std::nullopt,
            "the announced name \"" + name + "\" is the name of a file the reassembly writes"};
  if (name.size() > kLongestName)
    return {std::nullopt, "the announced name is longer than 255 characters"};
  return {name, {}};
}

std::optional<std::string> RenameToAnnouncedName(const std::string& folder, const std::string& from,
                                                 std::string_view announced) {
  const SafeName safe = SafeFileName(announced);
  if (!safe.name) return safe.whyNot;
  // Plain concatenation, so folder has to end with its separator.
  const std::filesystem::path source = folder + from;
  const std::filesystem::path target = folder + *safe.name;
  std::error_code ec;
  // A hard link is made only where no file of that name exists, so nothing is ever replaced.
  std::filesystem::create_hard_link(source, target, ec);
  if (!ec) {
    std::filesystem::remove(source, ec);
    return std::nullopt;
  }
  std::error_code statusError;
  // symlink_status does not follow links, so a symbolic link whose target is gone still counts as
  // an existing name.
  if (std::filesystem::symlink_status(target, statusError).type() !=
      std::filesystem::file_type::not_found) {
    return "a file named " + *safe.name + " already exists";
  }
  // Other errors are returned as they are; only those that say hard links are unavailable lead to
  // the rename.
  if (ec != std::errc::operation_not_permitted && ec != std::errc::function_not_supported &&
      ec != std::errc::not_supported) {
    return ec.message();
  }
  std::filesystem::rename(source, target, ec);  // a file system without hard links
  if (ec) return ec.message();
  return std::nullopt;
}

}  // namespace morvik
