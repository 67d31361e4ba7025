// conf.ini: the settings read once at start-up.
//
// Lines "KEY = value"; an empty line or one whose very first character is "#" is skipped, and so
// is a line without "=". Keys are compared in any case; the last occurrence of a key wins.
//   HEXFILE     accepted, changes nothing
//   IMAGE_PATH  the prefix of snapshot file names, exactly as written (no separator is added)
//   SCREENSHOT  YES (in any case) shows the snapshot button, anything else hides it
//   NOTIFY      NO (in any case) keeps a value that turns red during a live pass from raising a
//               desktop notification; anything else, or no NOTIFY line, lets it
//   LINK        the live link chosen last, as its URL
//   LASTFOLDER  the folder files were last opened from, where the window's open dialogs start
//   RECENT1 to RECENT10  the files the window opened last, the newest first
//   CALLSIGN, LATITUDE, LONGITUDE, ALTITUDE, NORAD, FORWARD  the receiving station, the
//               satellite's catalogue number and where its frames are forwarded; a value that is
//               not what the station takes is left unset
//   INFLUX      the InfluxDB server and database points are pushed to: "<url> <database>", as the
//               dialog of "Push to InfluxDB..." was given them last
//   INFLUX_LIVE YES (in any case) pushes the points of the live link's frames to it as they come
//               ("Push live frames" ticked), anything else does not
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/io_error.h"
#include "text/station_values.h"

namespace morvik {

struct Settings {
  std::string snapshotFolder;
  bool snapshotButtonVisible = true;
  std::string link;
  std::string lastFolder;
  std::vector<std::string> recentFiles;  // the newest first, at most kRecentFileCount
  bool notifyRedValues = true;
  Station station = {};
  std::string influx = {};  // INFLUX as written
  bool influxLive = false;
  // Why conf.ini, which is there, was not read at start-up ("conf.ini was not read: ..."); empty
  // when it was read or there is none. Such a conf.ini is never written again.
  std::string notRead = {};
};

// A larger conf.ini is not read: its few settings fit in a few kilobytes.
inline constexpr std::uintmax_t kConfIniMostBytes = 1 << 20;

inline constexpr std::size_t kRecentFileCount = 10;

// paths, newest first, put in front of the recent files; a path already there moves to the
// front, and paths that conf.ini cannot hold on one line are left out.
void AddRecentFiles(const std::vector<std::string>& paths, std::vector<std::string>& recent);

// Applies the text of conf.ini to settings that hold the defaults.
void ApplySettingsText(std::string_view text, Settings& settings);

// The defaults for a program folder, then conf.ini of that folder when it can be read.
Settings LoadSettings(const std::string& programFolder, const std::string& confIniPath);

// Keeps url as the LINK of conf.ini: every other line stays as it is. A conf.ini that is there
// but cannot be read (too large, no permission, not a regular file) is left as it is, and its
// reason returned, rather than replaced by the new lines alone.
std::optional<IoError> RememberLink(const std::string& confIniPath, std::string_view url);

// Keeps the station's lines in conf.ini (a value not set has no line): every other line stays as
// it is.
std::optional<IoError> RememberStation(const std::string& confIniPath, const Station& station);

// Keeps INFLUX (no line when empty) and INFLUX_LIVE (a line only when live) in conf.ini: every
// other line stays as it is.
std::optional<IoError> RememberInflux(const std::string& confIniPath, std::string_view influx,
                                      bool live);

// Keeps the last folder and the recent files in conf.ini: every other line stays as it is.
std::optional<IoError> RememberOpenedFiles(const std::string& confIniPath,
                                           const Settings& settings);

}  // namespace morvik
