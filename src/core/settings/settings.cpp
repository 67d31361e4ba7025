#include "settings/settings.h"

#include <filesystem>
#include <variant>

#include "io/input_file.h"
#include "io/output_file.h"
#include "text/ascii_case.h"
#include "text/lines.h"
#include "text/trim.h"

namespace morvik {

namespace {

constexpr std::string_view kLinkKey = "LINK";
constexpr std::string_view kLastFolderKey = "LASTFOLDER";
constexpr std::string_view kRecentKey = "RECENT";
constexpr std::string_view kCallsignKey = "CALLSIGN";
constexpr std::string_view kLatitudeKey = "LATITUDE";
constexpr std::string_view kLongitudeKey = "LONGITUDE";
constexpr std::string_view kAltitudeKey = "ALTITUDE";
constexpr std::string_view kNoradKey = "NORAD";
constexpr std::string_view kForwardKey = "FORWARD";
constexpr std::string_view kInfluxKey = "INFLUX";
constexpr std::string_view kInfluxLiveKey = "INFLUX_LIVE";

// A checked value of conf.ini, or none when it is not one the station takes.
template <typename T>
std::optional<T> Taken(const Checked<T>& checked) {
  if (const T* value = std::get_if<T>(&checked)) return *value;
  return std::nullopt;
}

// The key of a setting line; empty for comments and lines without "=".
std::string_view KeyOf(std::string_view line) {
  if (line.empty() || line.front() == '#') return {};
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(0, equals));
}

// RECENT1 to RECENT10: the place in the list, from 0; none for other keys.
std::optional<std::size_t> RecentPlace(std::string_view key) {
  if (key.size() <= kRecentKey.size() ||
      !EqualsIgnoringCase(key.substr(0, kRecentKey.size()), kRecentKey))
    return std::nullopt;
  std::size_t number = 0;
  for (const char c : key.substr(kRecentKey.size())) {
    // Checked before the next digit is added, so a long run of digits cannot overflow: RECENT1000
    // has reached 100 at its last 0 and is refused there. RECENT10 gives 1, then 10, and so place
    // 9.
    if (c < '0' || c > '9' || number > kRecentFileCount) return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number < 1 || number > kRecentFileCount) return std::nullopt;
  return number - 1;
}

// A value conf.ini keeps as it is: one line, no blanks at its ends that reading would trim.
bool FitsOnALine(std::string_view value) {
  return !value.empty() && value.find_first_of("\r\n") == std::string_view::npos &&
         value.front() != ' ' && value.back() != ' ';
}

// Writes conf.ini again: the lines whose keys are replaced are dropped, the others stay as they
// are, with their line ends, and the new lines follow.
std::optional<IoError> RewriteSettings(
    const std::string& confIniPath, auto replaced,
    const std::vector<std::pair<std::string_view, std::string_view>>& lines) {
  std::string text;
  const auto old = ReadSmallFile(confIniPath, kConfIniMostBytes);
  if (const auto* error = std::get_if<IoError>(&old); error != nullptr && !NamesNoFile(*error))
    return *error;
  std::string_view lineEnd = "\n";
  if (const auto* content = std::get_if<FileContent>(&old)) {
    const std::string_view view = content->View();
    if (view.find("\r\n") != std::string_view::npos) lineEnd = "\r\n";
    for (std::string_view line : SplitLines(view, LineEnds::kLineFeed)) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (replaced(KeyOf(line))) continue;
      text += line;
      text += lineEnd;
    }
  }
  for (const auto& [key, value] : lines) {
    text += key;
    text += '=';
    text += value;
    text += lineEnd;
  }
  OutputFile file(confIniPath);
  if (auto error = file.Open()) return error;
  file.Write(text);
  return file.Commit();
}

}  // namespace

void ApplySettingsText(std::string_view text, Settings& settings) {
  for (const std::string_view line : SplitLines(text, LineEnds::kLineFeed)) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    const std::string_view value = TrimBlanks(line.substr(equals + 1));
    if (EqualsIgnoringCase(key, "IMAGE_PATH")) {
      settings.snapshotFolder = std::string(value);
    } else if (EqualsIgnoringCase(key, "SCREENSHOT")) {
      settings.snapshotButtonVisible = EqualsIgnoringCase(value, "YES");
    } else if (EqualsIgnoringCase(key, "NOTIFY")) {
      settings.notifyRedValues = !EqualsIgnoringCase(value, "NO");
    } else if (EqualsIgnoringCase(key, kLinkKey)) {
      settings.link = std::string(value);
    } else if (EqualsIgnoringCase(key, kCallsignKey)) {
      settings.station.callsign = Taken(CheckCallsign(value)).value_or(std::string());
    } else if (EqualsIgnoringCase(key, kLatitudeKey)) {
      settings.station.latitude = Taken(CheckLatitude(value));
    } else if (EqualsIgnoringCase(key, kLongitudeKey)) {
      settings.station.longitude = Taken(CheckLongitude(value));
    } else if (EqualsIgnoringCase(key, kAltitudeKey)) {
      settings.station.altitude = Taken(CheckAltitude(value));
    } else if (EqualsIgnoringCase(key, kNoradKey)) {
      settings.station.norad = Taken(CheckNorad(value));
    } else if (EqualsIgnoringCase(key, kForwardKey)) {
      settings.station.forwardUrl = Taken(CheckForwardUrl(value)).value_or(std::string());
    } else if (EqualsIgnoringCase(key, kInfluxKey)) {
      settings.influx = std::string(value);
    } else if (EqualsIgnoringCase(key, kInfluxLiveKey)) {
      settings.influxLive = EqualsIgnoringCase(value, "YES");
    } else if (EqualsIgnoringCase(key, kLastFolderKey)) {
      settings.lastFolder = std::string(value);
    } else if (const auto place = RecentPlace(key)) {
      if (settings.recentFiles.size() <= *place) settings.recentFiles.resize(*place + 1);
      settings.recentFiles[*place] = std::string(value);
    }
  }
}

Settings LoadSettings(const std::string& programFolder, const std::string& confIniPath) {
  Settings settings;
  settings.snapshotFolder = programFolder;
  if (settings.snapshotFolder.empty() || settings.snapshotFolder.back() != '/') {
    settings.snapshotFolder += '/';
  }
  const auto text = ReadSmallFile(confIniPath, kConfIniMostBytes);
  if (const auto* content = std::get_if<FileContent>(&text)) {
    ApplySettingsText(content->View(), settings);
  } else if (const IoError& error = std::get<IoError>(text); !NamesNoFile(error)) {
    settings.notRead = std::filesystem::path(confIniPath).filename().string() +
                       " was not read: " + error.description;
  }
  // Places left empty in conf.ini close up.
  std::erase_if(settings.recentFiles, [](const std::string& path) { return path.empty(); });
  return settings;
}

void AddRecentFiles(const std::vector<std::string>& paths, std::vector<std::string>& recent) {
  // Backwards, so the first path ends up in front: a, b added to b, c gives a, b, c. A path
  // already listed moves up instead of appearing twice.
  for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
    if (!FitsOnALine(*path)) continue;
    std::erase(recent, *path);
    recent.insert(recent.begin(), *path);
  }
  if (recent.size() > kRecentFileCount) recent.resize(kRecentFileCount);
}

std::optional<IoError> RememberOpenedFiles(const std::string& confIniPath,
                                           const Settings& settings) {
  std::vector<std::string> keys;
  std::vector<std::pair<std::string_view, std::string_view>> lines;
  // The lines hold views into these strings; without the reserve, growth could move the strings
  // and leave the views dangling.
  keys.reserve(kRecentFileCount);
  if (FitsOnALine(settings.lastFolder)) lines.emplace_back(kLastFolderKey, settings.lastFolder);
  for (std::size_t i = 0; i < settings.recentFiles.size() && i < kRecentFileCount; ++i) {
    keys.push_back(std::string(kRecentKey) + std::to_string(i + 1));
    lines.emplace_back(keys.back(), settings.recentFiles[i]);
  }
  return RewriteSettings(
      confIniPath,
      [](std::string_view key) {
        // Every RECENT place is dropped, even when fewer are written, so no old entry is left
        // behind.
        return EqualsIgnoringCase(key, kLastFolderKey) || RecentPlace(key).has_value();
      },
      lines);
}

std::optional<IoError> RememberStation(const std::string& confIniPath, const Station& station) {
  std::vector<std::string> values;
  std::vector<std::pair<std::string_view, std::string_view>> lines;
  values.reserve(6);
  const auto add = [&](std::string_view key, std::string value) {
    if (value.empty()) return;
    values.push_back(std::move(value));
    lines.emplace_back(key, values.back());
  };
  add(kCallsignKey, station.callsign);
  add(kLatitudeKey, station.latitude ? PositionText(*station.latitude) : std::string());
  add(kLongitudeKey, station.longitude ? PositionText(*station.longitude) : std::string());
  add(kAltitudeKey, station.altitude ? PositionText(*station.altitude) : std::string());
  add(kNoradKey, station.norad ? std::to_string(*station.norad) : std::string());
  add(kForwardKey, station.forwardUrl);
  return RewriteSettings(
      confIniPath,
      [](std::string_view key) {
        for (const std::string_view stationKey :
             {kCallsignKey, kLatitudeKey, kLongitudeKey, kAltitudeKey, kNoradKey, kForwardKey})
          if (EqualsIgnoringCase(key, stationKey)) return true;
        return false;
      },
      lines);
}

std::optional<IoError> RememberInflux(const std::string& confIniPath, std::string_view influx,
                                      bool live) {
  std::vector<std::pair<std::string_view, std::string_view>> lines;
  if (FitsOnALine(influx)) lines.emplace_back(kInfluxKey, influx);
  if (live) lines.emplace_back(kInfluxLiveKey, "YES");
  return RewriteSettings(
      confIniPath,
      [](std::string_view key) {
        return EqualsIgnoringCase(key, kInfluxKey) || EqualsIgnoringCase(key, kInfluxLiveKey);
      },
      lines);
}

// Uses the same rewrite, so the other settings stay and every earlier LINK line gives way to this
// one.
std::optional<IoError> RememberLink(const std::string& confIniPath, std::string_view url) {
  return RewriteSettings(confIniPath,
                         [](std::string_view key) { return EqualsIgnoringCase(key, kLinkKey); },
                         {{kLinkKey, url}});
}

}  // namespace morvik
