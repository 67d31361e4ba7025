// The name a reassembled file takes: the base name the satellite announced, which comes from the
// radio and is untrusted. It must stay one plain file name inside the files folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvik {

struct SafeName {
  std::optional<std::string> name;  // the name to use, or none
  std::string whyNot;               // when there is none
};

// Characters that common file systems refuse (< > : " \ | ? * and control characters) become "_",
// trailing blanks and dots are dropped; empty names, "." and "..", device names such as CON or
// LPT1, the names of the reassembly's own files (0A1F.bin, 0A1F_filled.bin, in any case) and
// names longer than 255 bytes leave no safe name.
SafeName SafeFileName(std::string_view announced);

// Renames folder + from to folder + the safe form of announced, never replacing a file; the
// reason when it keeps its name.
std::optional<std::string> RenameToAnnouncedName(const std::string& folder, const std::string& from,
                                                 std::string_view announced);

}  // namespace morvik
