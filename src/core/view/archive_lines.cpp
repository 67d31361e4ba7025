#include "view/archive_lines.h"

#include "text/time_text.h"

namespace morvik {

namespace {

std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string ArchiveLineText(const ArchiveView& archive) {
  if (archive.path.empty()) return {};
  std::string text = archive.path + ": " + Counted(archive.frames, "frame", "frames") + ", " +
                     Counted(archive.receptions, "reception", "receptions") + ", " +
                     Counted(archive.stations, "station", "stations");
  if (archive.readOnly) text += "; only read here: another program writes it";
  if (!archive.problem.empty()) text += "; " + archive.problem;
  return text;
}

std::string PassStartText(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
  return UnixTimeToDate(static_cast<double>(seconds)).value_or(std::string());
}

std::string PassDurationText(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  if (hours > 0) return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
  if (minutes > 0) return std::to_string(minutes) + " min " + std::to_string(seconds % 60) + " s";
  return std::to_string(seconds) + " s";
}

}  // namespace morvik
