#include "app/forward_commands.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "app/archive_commands.h"
#include "app/command_progress.h"
#include "decoding/frame_decoder.h"
#include "decoding/timestamp_frame.h"
#include "input/input_kind.h"
#include "input/kiss_file_reader.h"
#include "input/satnogs_reader.h"
#include "io/file_start.h"
#include "net/curl_poster.h"
#include "view/forwarding_line.h"

namespace morvik {

namespace {

constexpr std::string_view kForwardFolder = "forward";

// The KISS command byte of a data frame on the TNC's first port; other commands carry no AX.25.
bool IsDataFrame(std::span<const std::uint8_t> kiss) {
  return !kiss.empty() && (kiss[0] & 0x0F) == 0;
}

SidsStation SidsStationOf(const Station& station) {
  return {station.callsign, station.latitude.value_or(0), station.longitude.value_or(0),
          station.norad.value_or(0)};
}

// Why the settings' station forwards nothing although a URL is set.
std::string WhyNotForwarding(const Station& station) {
  std::vector<std::string_view> missing;
  if (station.callsign.empty()) missing.emplace_back("a callsign");
  if (!station.latitude || !station.longitude) missing.emplace_back("a position");
  if (!station.norad) missing.emplace_back("the satellite's NORAD number");
  std::string text = "the station needs ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) text += i + 1 == missing.size() ? " and " : ", ";
    text += missing[i];
  }
  return text + " (File, \"Station...\")";
}

// The frames of the satellite that a reader hands over, each with the time its recording gives:
// a KISS capture's timestamp frame before it, a SatNOGS line's time.
class SatelliteFrames final : public FrameSink {
 public:
  void TakeFrame(const ReceivedFrame& frame) override {
    if (frame.origin == FrameOrigin::kSatnogs) {
      if (!frame.rejected)
        frames_.push_back({std::string(frame.timestamp), {frame.bytes.begin(), frame.bytes.end()}});
      return;
    }
    if (IsTimestampFrame(frame.bytes)) {
      time_ = std::string(PreciseStampedTime(frame.bytes).View());
      return;
    }
    if (!IsDataFrame(frame.bytes)) return;
    const std::span<const std::uint8_t> ax25 = frame.bytes.subspan(1);
    if (IsSatelliteAx25(ax25)) frames_.push_back({time_, {ax25.begin(), ax25.end()}});
  }
  // A new recording: its frames take no time from the one before.
  void StartFile() { time_.clear(); }
  std::vector<ForwardedFrame>& Frames() { return frames_; }

 private:
  std::string time_;
  std::vector<ForwardedFrame> frames_;
};

std::string WhyNoForwarder(const SessionState& state) {
  return !state.forwarding.notForwarding.empty() ? state.forwarding.notForwarding
                                                 : std::string("no URL to forward to is set");
}

}  // namespace

void FollowForwardingSettings(SessionState& state) {
  Forwarding& forwarding = state.forwarding;
  const Station& station = state.settings.station;
  const bool wanted = station.CanForward();
  const bool same = forwarding.forwarder && forwarding.forwarder->Url() == station.forwardUrl &&
                    forwarding.forwarder->Station() == SidsStationOf(station);
  if (!same) {
    // The queue is given up before it is opened again: its lock refuses a second open.
    forwarding.forwarder.reset();
    forwarding.notForwarding.clear();
    if (wanted) {
      auto journal = ForwardJournal::Open(state.paths.InProgramFolder(kForwardFolder));
      if (auto* problem = std::get_if<JournalProblem>(&journal)) {
        forwarding.notForwarding =
            problem->HeldByAnotherProgram()
                ? "the queue " + problem->path + " is used by another program"
                : "the queue cannot be opened: " + problem->path + ": " +
                      problem->error.description;
      } else {
        forwarding.forwarder = std::make_unique<Forwarder>(
            std::move(std::get<ForwardJournal>(journal)), std::make_unique<CurlPoster>(),
            station.forwardUrl, SidsStationOf(station));
      }
    } else if (!station.forwardUrl.empty()) {
      forwarding.notForwarding = WhyNotForwarding(station);
    }
  }
  ShowForwarding(state);
}

FilesWritten SetStation(const Station& station, SessionState& state) {
  state.settings.station = station;
  state.presenter.ShowStation(station);
  FilesWritten written = FilesWritten::kAll;
  if (const auto error = RememberStation(state.paths.ConfIni(), station)) {
    state.presenter.ShowStatus(CannotWriteText(state.paths.ConfIni(), error->description));
    written = FilesWritten::kNotAll;
  }
  FollowForwardingSettings(state);
  return written;
}

void ForwardLiveFrames(std::span<const ArrivedFrame> frames, SessionState& state) {
  Forwarder* forwarder = state.forwarding.forwarder.get();
  if (forwarder == nullptr) return;
  std::vector<ForwardedFrame> satellite;
  for (const ArrivedFrame& frame : frames) {
    const std::span<const std::uint8_t> kiss(frame.bytes);
    if (!IsDataFrame(kiss) || !IsSatelliteAx25(kiss.subspan(1))) continue;
    satellite.push_back({std::string(frame.time.View()), {kiss.begin() + 1, kiss.end()}});
  }
  // A queue that cannot be written shows in the forwarder's status and its line.
  if (!satellite.empty()) forwarder->Enqueue(satellite);
}

bool ForwardLoadedFrames(SessionState& state, const Seams& seams) {
  Forwarder* forwarder = state.forwarding.forwarder.get();
  if (forwarder == nullptr) {
    seams.messages.Show(kForwardTitle, "Nothing is forwarded: " + WhyNoForwarder(state),
                        MessageIcon::kError);
    return false;
  }
  if (state.inputs.inputFileList.empty()) {
    seams.messages.Show(kForwardTitle, "Nothing is forwarded: no recording is loaded",
                        MessageIcon::kError);
    return false;
  }
  // The archive holds what other stations heard too: only recordings are forwarded.
  if (LoadedFromArchive(state)) {
    seams.messages.Show(kForwardTitle,
                        "Nothing is forwarded: the records come from the archive; forward the "
                        "recordings themselves",
                        MessageIcon::kError);
    return false;
  }
  SatelliteFrames collected;
  CommandProgress progress(state, seams.events);
  for (const std::string& path : state.inputs.inputFileList) {
    collected.StartFile();
    const FileStart start = ReadFileStart(path, kKindProbeBytes);
    if (!start.problem && DetectInputKind(start.bytes) == InputKind::kSatnogs) {
      SatnogsTally tally;
      ReadSatnogsCsv(path, collected, tally, progress);
    } else {
      ReadKissFile(path, collected, progress);
    }
  }
  progress.SetVisible(false);
  const std::size_t frames = collected.Frames().size();
  if (const auto error = forwarder->Enqueue(collected.Frames())) {
    seams.messages.Show(kForwardTitle, "The frames cannot be queued: " + error->description,
                        MessageIcon::kError);
    ShowForwarding(state);
    return false;
  }
  state.presenter.ShowStatus("forwarding " + std::to_string(frames) +
                             (frames == 1 ? " frame" : " frames") + " of the loaded recordings");
  ShowForwarding(state);
  return true;
}

bool WaitUntilForwarded(std::chrono::milliseconds limit, SessionState& state, const Seams& seams) {
  Forwarder* forwarder = state.forwarding.forwarder.get();
  if (forwarder == nullptr) {
    seams.messages.Show(kForwardTitle, "The queue is not being sent: " + WhyNoForwarder(state),
                        MessageIcon::kError);
    return false;
  }
  const bool emptied = forwarder->WaitUntilEmpty(std::chrono::steady_clock::now() + limit);
  ShowForwarding(state);
  if (emptied) return true;
  const ForwardStatus status = forwarder->Status();
  std::string text =
      std::to_string(status.pending) + (status.pending == 1 ? " frame is" : " frames are") +
      " still queued after " +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) + " s";
  if (!status.lastError.empty()) text += " (" + status.lastError + ")";
  seams.messages.Show(kForwardTitle, text, MessageIcon::kError);
  return false;
}

void ShowForwarding(SessionState& state) {
  const Forwarding& forwarding = state.forwarding;
  ForwardingView view;
  view.url = state.settings.station.forwardUrl;
  view.station = state.settings.station.callsign;
  view.notForwarding = forwarding.notForwarding;
  if (forwarding.forwarder) {
    const ForwardStatus status = forwarding.forwarder->Status();
    view.active = true;
    view.queued = static_cast<std::int64_t>(status.pending);
    view.sent = status.sent;
    view.dropped = status.Dropped();
    view.lastError = status.lastError;
    view.queueProblem = status.journalProblem;
    if (status.waiting) {
      view.paused = true;
      const auto left = status.retryAt - std::chrono::steady_clock::now();
      view.retryInSeconds =
          std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::seconds>(left).count());
    }
  }
  state.presenter.ShowForwarding(std::move(view));
}

}  // namespace morvik
