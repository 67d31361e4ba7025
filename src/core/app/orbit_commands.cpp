#include "app/orbit_commands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <variant>

#include "app/archive_commands.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "orbit/look_angles.h"
#include "orbit/passes.h"
#include "orbit/span_search.h"
#include "orbit/tle.h"
#include "text/time_text.h"

namespace morvik {

namespace {

// The element sets of a TLE file's text, when one of them can be used for the satellite of
// norad; otherwise why the file cannot be taken.
std::variant<std::vector<TwoLineElements>, std::string> TakeElements(
    std::string_view text, std::optional<std::int64_t> norad) {
  auto parsed = ParseTle(text);
  if (const auto* problem = std::get_if<TleProblem>(&parsed)) return TleProblemText(*problem);
  auto& entries = std::get<std::vector<TwoLineElements>>(parsed);
  const auto usable = UsableElements(entries, norad);
  if (const auto* why = std::get_if<std::string>(&usable)) return *why;
  return std::move(entries);
}

// "orbit elements: MORVIK-1 (NORAD 99999), epoch 2026-03-11 08:50:10 UTC", and what the window
// says beside them.
std::string TakenText(const SessionState& state) {
  const OrbitView& orbit = state.presenter.Window().orbit;
  const ElementsInUse* inUse = state.satellite.InUse();
  std::string text = "orbit elements: " + orbit.satellite + ", epoch " +
                     UtcDateTimeText(inUse != nullptr ? inUse->elements.epoch : 0);
  if (!orbit.ageWarning.empty()) text += "; " + orbit.ageWarning;
  if (!orbit.computed) text += "; the station's position is not set (File, \"Station...\")";
  return text;
}

}  // namespace

void ReadKeptElements(SessionState& state, const Seams& seams) {
  const std::string path = state.paths.TleTxt();
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return;
  auto read = ReadSmallFile(path, kTleFileMostBytes);
  std::string problem;
  if (const auto* error = std::get_if<IoError>(&read)) {
    problem = error->description;
  } else {
    auto parsed = ParseTle(std::get<FileContent>(read).View());
    if (auto* entries = std::get_if<std::vector<TwoLineElements>>(&parsed)) {
      state.satellite.Keep(std::move(*entries), state.settings.station.norad);
      FollowOrbitSettings(state);
      return;
    }
    problem = TleProblemText(std::get<TleProblem>(parsed));
  }
  seams.messages.Show(kOrbitTitle, path + ": " + problem + "; no orbit is computed",
                      MessageIcon::kInformation);
}

FilesWritten SetOrbitElements(const std::string& path, SessionState& state, const Seams& seams) {
  auto read = ReadSmallFile(path, kTleFileMostBytes);
  if (const auto* error = std::get_if<IoError>(&read)) {
    seams.messages.Show(kOrbitTitle,
                        path + ": " + error->description + "; the orbit elements are unchanged",
                        MessageIcon::kError);
    return FilesWritten::kAll;
  }
  const std::string_view text = std::get<FileContent>(read).View();
  auto taken = TakeElements(text, state.settings.station.norad);
  if (const auto* why = std::get_if<std::string>(&taken)) {
    seams.messages.Show(kOrbitTitle, path + ": " + *why + "; the orbit elements are unchanged",
                        MessageIcon::kError);
    return FilesWritten::kAll;
  }
  state.satellite.Keep(std::move(std::get<std::vector<TwoLineElements>>(taken)),
                       state.settings.station.norad);
  FollowOrbitSettings(state);
  const std::string tleTxt = state.paths.TleTxt();
  if (const auto error = WriteWholeFile(tleTxt, text)) {
    state.presenter.ShowStatus(CannotWriteText(tleTxt, error->description));
    return FilesWritten::kNotAll;
  }
  state.presenter.ShowStatus(TakenText(state));
  return FilesWritten::kAll;
}

FilesWritten ChooseOrbitElements(SessionState& state, const Seams& seams) {
  const FileChoice choice = seams.dialogs.ChooseFiles(
      {kTleDialogFilter, false, "Set orbit elements (TLE)", {}, state.settings.lastFolder});
  if (choice.outcome != FileChoice::Outcome::kChosen || choice.paths.empty())
    return FilesWritten::kAll;
  return SetOrbitElements(choice.paths.front(), state, seams);
}

void FollowOrbitSettings(SessionState& state) {
  state.satellite.Choose(state.settings.station.norad);
  const ElementsInUse* inUse = state.satellite.InUse();
  state.orbitTrack.Follow(inUse != nullptr ? &inUse->propagator : nullptr,
                          GroundStationOf(state.settings.station));
  UpdateOrbitTrack(state);
  state.presenter.ShowOrbit(state.decoder.Records());
  // The archive's passes get their highest elevations by the new orbit.
  state.archive.passElevations.clear();
  ShowArchive(state);
  if (state.passesAhead)
    ShowPassesAhead(state.passesAhead->first, state.passesAhead->second, state);
}

void ClearOrbitTrack(SessionState& state) {
  state.orbitTrack.Clear();
}

void UpdateOrbitTrack(SessionState& state) {
  const RecordStore& records = state.decoder.Records();
  // Fewer records than the track took: they were started over, and so is the track.
  if (records.RecordCount() < state.orbitTrack.RecordsTaken()) state.orbitTrack.Clear();
  state.orbitTrack.Take(records.RecordCount(), [&records](std::int64_t n) -> std::optional<double> {
    const std::optional<std::int64_t> time = DateToUnixTime(records.Timestamp(n));
    if (!time) return std::nullopt;
    return static_cast<double>(*time);
  });
}

void ShowPassesAhead(double from, double hours, SessionState& state) {
  // From the start of the minute: the passes of one minute are found alike whenever asked.
  from = std::floor(from / 60) * 60;
  hours = std::clamp(hours, 0.0, kLongestSearch / 3600);
  state.passesAhead = {from, hours};
  const ElementsInUse* inUse = state.satellite.InUse();
  const std::optional<GroundStation> station = GroundStationOf(state.settings.station);
  if (inUse == nullptr || !station) {
    state.presenter.ShowPassesAhead(nullptr, hours);
    return;
  }
  const PassList passes =
      FindPasses(inUse->propagator, StationHorizon(*station), from, from + hours * 3600);
  state.presenter.ShowPassesAhead(&passes, hours);
}

}  // namespace morvik
