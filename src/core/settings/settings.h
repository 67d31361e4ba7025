// conf.ini: the settings read once at start-up.
//
// Lines "KEY = value"; an empty line or one whose very first character is "#" is skipped, and so
// is a line without "=". Keys are compared in any case; the last occurrence of a key wins.
//   HEXFILE     accepted, changes nothing
//   IMAGE_PATH  the prefix of snapshot file names, exactly as written (no separator is added)
//   SCREENSHOT  YES (in any case) shows the snapshot button, anything else hides it
//   LINK        the live link chosen last, as its URL
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/io_error.h"

namespace morvik {

struct Settings {
  std::string snapshotFolder;
  bool snapshotButtonVisible = true;
  std::string link;
};

// Applies the text of conf.ini to settings that hold the defaults.
void ApplySettingsText(std::string_view text, Settings& settings);

// The defaults for a program folder, then conf.ini of that folder when it can be read.
Settings LoadSettings(const std::string& programFolder, const std::string& confIniPath);

// Keeps url as the LINK of conf.ini: every other line stays as it is.
std::optional<IoError> RememberLink(const std::string& confIniPath, std::string_view url);

}  // namespace morvik
