#include "app/influx_commands.h"

#include <algorithm>
#include <variant>

#include "app/archive_stations.h"
#include "app/command_progress.h"
#include "influx/influx_push.h"
#include "influx/influx_target.h"
#include "net/curl_poster.h"

namespace morvik {

namespace {

constexpr std::string_view kInfluxFolder = "influx";
// What the dialog offers the first time: a server on this machine, a database of the program.
constexpr std::string_view kFirstUrl = "http://localhost:8086";
constexpr std::string_view kFirstDatabase = "morvik";

std::string CountText(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The server and database of INFLUX; none when it is not set or not understood (why).
std::variant<InfluxTarget, std::string> SettingsTarget(const Settings& settings) {
  if (settings.influx.empty())
    return std::string("no InfluxDB server is set (TLM File, \"Push to InfluxDB...\")");
  auto target = ReadInfluxSetting(settings.influx);
  if (auto* refusal = std::get_if<InfluxRefusal>(&target))
    return "INFLUX in conf.ini is not understood: " + refusal->reason;
  return std::get<InfluxTarget>(target);
}

FilesWritten RememberInfluxSettings(SessionState& state) {
  if (const auto error =
          RememberInflux(state.paths.ConfIni(), state.settings.influx, state.settings.influxLive)) {
    state.presenter.ShowStatus(CannotWriteText(state.paths.ConfIni(), error->description));
    return FilesWritten::kNotAll;
  }
  return FilesWritten::kAll;
}

// "313 points pushed to http://localhost:8086, database morvik: 300 records and 13 beacon
// lines", and what was left out.
std::string PushedText(const InfluxTarget& target, const LineProtocolCounts& counts,
                       bool createdDatabase) {
  std::string text = CountText(counts.Points(), "point", "points") + " pushed to " + target.url +
                     ", database " + target.database + (createdDatabase ? " (created)" : "") +
                     ": " + CountText(counts.telemetryPoints, "record", "records") + " and " +
                     CountText(counts.beaconPoints, "beacon line", "beacon lines");
  if (counts.recordsWithoutTime + counts.beaconsWithoutTime > 0) {
    text += "; without a time and left out: " +
            CountText(counts.recordsWithoutTime, "record", "records") + " and " +
            CountText(counts.beaconsWithoutTime, "beacon line", "beacon lines");
  }
  return text;
}

}  // namespace

std::optional<std::string> InfluxTargetProblem(std::string_view url, std::string_view database) {
  const auto target = CheckInfluxTarget(url, database);
  if (const auto* refusal = std::get_if<InfluxRefusal>(&target)) return refusal->reason;
  return std::nullopt;
}

LineProtocolSources PointSources(const SessionState& state) {
  const std::string& callsign = state.settings.station.callsign;
  // A record from the archive is tagged with the station that heard it first.
  std::function<std::string_view(std::int64_t)> recordStation;
  if (auto stations = StationsOfRecords(state)) {
    recordStation = [stations](std::int64_t n) -> std::string_view {
      const auto index = static_cast<std::size_t>(n - 1);
      if (index >= stations->size() || (*stations)[index].empty()) return {};
      return (*stations)[index].front();
    };
  }
  return {state.decoder.Records(),
          state.decoder.BeaconLog(),
          callsign.empty() ? kLocalStation : std::string_view(callsign),
          std::move(recordStation),
          {},
          &state.orbitTrack};
}

FilesWritten PushToInflux(std::string_view url, std::string_view database, SessionState& state,
                          const Seams& seams) {
  const auto checked = CheckInfluxTarget(url, database);
  if (const auto* refusal = std::get_if<InfluxRefusal>(&checked)) {
    seams.messages.Show(kInfluxTitle, refusal->reason, MessageIcon::kError);
    return FilesWritten::kAll;
  }
  const InfluxTarget& target = std::get<InfluxTarget>(checked);
  // The dialog keeps what it was given, and the live push follows it.
  state.settings.influx = InfluxSettingText(target);
  const FilesWritten written = RememberInfluxSettings(state);
  FollowInfluxSettings(state);

  const FrameDecoder& decoder = state.decoder;
  const std::int64_t lines = decoder.Records().RecordCount() + decoder.BeaconLog().LineCount();
  if (lines == 0) {
    seams.messages.Show(kInfluxTitle, "Nothing is pushed: no records or beacon lines are loaded",
                        MessageIcon::kError);
    return written;
  }
  LineProtocolBatches batches(PointSources(state));
  CommandProgress progress(state, seams.events);
  state.presenter.SetBusy(true);
  progress.SetMaximum(lines);
  progress.SetValue(0);
  progress.SetVisible(true);
  progress.LetPendingEventsRun();
  CurlPoster http;
  // The window stays alive while a request waits for the server.
  http.WhileWaiting([&progress] { progress.LetPendingEventsRun(); });
  const PushReport report = PushLines(
      http, target, [&batches](std::string& batch) { return batches.Next(batch); },
      state.influx.pushTimings, &progress);
  progress.SetVisible(false);
  state.presenter.SetBusy(false);
  if (!report.Complete()) {
    std::string text = "The points could not be pushed: " + report.error;
    if (report.pointsWritten > 0)
      text +=
          " (" + CountText(report.pointsWritten, "point was", "points were") + " pushed before)";
    state.presenter.ShowStatus("push to InfluxDB stopped after " +
                               CountText(report.pointsWritten, "point", "points"));
    seams.messages.Show(kInfluxTitle, text, MessageIcon::kError);
    return written;
  }
  state.presenter.ShowStatus(PushedText(target, batches.Counts(), report.createdDatabase));
  return written;
}

FilesWritten PushLiveFrames(bool live, SessionState& state) {
  state.settings.influxLive = live;
  const FilesWritten written = RememberInfluxSettings(state);
  FollowInfluxSettings(state);
  if (!live) state.presenter.ShowStatus("the live frames are no longer pushed to InfluxDB");
  return written;
}

void FollowInfluxSettings(SessionState& state) {
  InfluxPushing& pushing = state.influx;
  const std::variant<InfluxTarget, std::string> target = SettingsTarget(state.settings);
  const auto* wanted = state.settings.influxLive ? std::get_if<InfluxTarget>(&target) : nullptr;
  const bool same = pushing.live && wanted != nullptr && pushing.live->Target() == *wanted;
  if (!same) {
    // The queue is given up before it is opened again: its lock refuses a second open.
    pushing.live.reset();
    pushing.notPushing.clear();
    if (wanted != nullptr) {
      auto journal = PointJournal::Open(state.paths.InProgramFolder(kInfluxFolder));
      if (auto* problem = std::get_if<PointJournalProblem>(&journal)) {
        pushing.notPushing = problem->HeldByAnotherProgram()
                                 ? "the queue " + problem->path + " is used by another program"
                                 : "the queue cannot be opened: " + problem->path + ": " +
                                       problem->error.description;
      } else {
        pushing.live =
            std::make_unique<LiveInfluxPush>(std::move(std::get<PointJournal>(journal)), *wanted,
                                             std::make_unique<CurlPoster>(), pushing.liveTimings);
      }
    } else if (state.settings.influxLive) {
      pushing.notPushing = std::get<std::string>(target);
    }
  }
  ShowInflux(state);
}

void PushLivePoints(const DecodedFrames& decoded, std::int64_t beaconsBefore, SessionState& state) {
  LiveInfluxPush* live = state.influx.live.get();
  if (live == nullptr) return;
  const LineProtocol points(PointSources(state));
  std::string lines;
  if (decoded.firstRecordCount > 0) {
    for (std::int64_t r = decoded.firstRecordCount; r <= decoded.lastRecordCount; ++r)
      points.AppendRecord(lines, r);
  }
  for (std::int64_t i = std::max<std::int64_t>(beaconsBefore, 0); i < points.BeaconCount(); ++i)
    points.AppendBeacon(lines, i);
  // A queue that cannot be written shows in the push's status and its line.
  if (!lines.empty()) live->Push(lines);
}

void ShowInflux(SessionState& state) {
  const InfluxPushing& pushing = state.influx;
  InfluxView view;
  if (const auto target = ReadInfluxSetting(state.settings.influx);
      const auto* set = std::get_if<InfluxTarget>(&target)) {
    view.url = set->url;
    view.database = set->database;
  }
  view.offeredUrl = view.url.empty() ? std::string(kFirstUrl) : view.url;
  view.offeredDatabase = view.url.empty() ? std::string(kFirstDatabase) : view.database;
  view.live = state.settings.influxLive;
  view.notPushing = pushing.notPushing;
  if (pushing.live) {
    const LivePushStatus status = pushing.live->Status();
    view.active = true;
    view.queued = status.queued;
    view.sent = status.sent;
    view.dropped = status.dropped;
    view.lastError = status.lastError;
    view.queueProblem = status.queueProblem;
    if (status.retrying) {
      view.paused = true;
      const auto left = status.retryAt - std::chrono::steady_clock::now();
      view.retryInSeconds =
          std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::seconds>(left).count());
    }
  }
  state.presenter.ShowInflux(std::move(view));
}

}  // namespace morvik
