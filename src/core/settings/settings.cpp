#include "settings/settings.h"

#include <variant>

#include "io/input_file.h"
#include "text/ascii_case.h"
#include "text/lines.h"

namespace morvik {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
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
    }
  }
}

Settings LoadSettings(const std::string& programFolder, const std::string& confIniPath) {
  Settings settings;
  settings.snapshotFolder = programFolder;
  if (settings.snapshotFolder.empty() || settings.snapshotFolder.back() != '/') {
    settings.snapshotFolder += '/';
  }
  const auto text = ReadWholeFile(confIniPath);
  if (const auto* content = std::get_if<FileContent>(&text)) {
    ApplySettingsText(content->View(), settings);
  }
  return settings;
}

}  // namespace morvik
