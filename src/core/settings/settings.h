// conf.ini: the settings read once at start-up.
//
// Lines "KEY = value"; an empty line or one whose very first character is "#" is skipped, and so
// is a line without "=". Keys are compared in any case; the last occurrence of a key wins.
//   HEXFILE     accepted, changes nothing
//   IMAGE_PATH  the prefix of snapshot file names, exactly as written (no separator is added)
//   SCREENSHOT  YES (in any case) shows the snapshot button, anything else hides it
#pragma once

#include <string>
#include <string_view>

namespace morvik {

struct Settings {
  std::string snapshotFolder;
  bool snapshotButtonVisible = true;
};

// Applies the text of conf.ini to settings that hold the defaults.
void ApplySettingsText(std::string_view text, Settings& settings);

// The defaults for a program folder, then conf.ini of that folder when it can be read.
Settings LoadSettings(const std::string& programFolder, const std::string& confIniPath);

}  // namespace morvik
