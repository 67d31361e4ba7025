#include "settings/settings.h"

#include <variant>

#include "io/input_file.h"
#include "io/output_file.h"
#include "text/ascii_case.h"
#include "text/lines.h"

namespace morvik {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr std::string_view kLinkKey = "LINK";

bool IsLinkLine(std::string_view line) {
  if (line.empty() || line.front() == '#') return false;
  const std::size_t equals = line.find('=');
  return equals != std::string_view::npos &&
         EqualsIgnoringCase(TrimBlanks(line.substr(0, equals)), kLinkKey);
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
    } else if (EqualsIgnoringCase(key, kLinkKey)) {
      settings.link = std::string(value);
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

std::optional<IoError> RememberLink(const std::string& confIniPath, std::string_view url) {
  std::string text;
  const auto old = ReadWholeFile(confIniPath);
  std::string_view lineEnd = "\n";
  if (const auto* content = std::get_if<FileContent>(&old)) {
    const std::string_view view = content->View();
    if (view.find("\r\n") != std::string_view::npos) lineEnd = "\r\n";
    for (std::string_view line : SplitLines(view, LineEnds::kLineFeed)) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (IsLinkLine(line)) continue;
      text += line;
      text += lineEnd;
    }
  }
  text += kLinkKey;
  text += '=';
  text += url;
  text += lineEnd;
  OutputFile file(confIniPath);
  if (auto error = file.Open()) return error;
  file.Write(text);
  return file.Commit();
}

}  // namespace morvik
