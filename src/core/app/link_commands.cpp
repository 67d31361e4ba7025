#include "app/link_commands.h"

#include <algorithm>
#include <variant>

#include "app/archive_commands.h"
#include "app/download_commands.h"
#include "app/forward_commands.h"
#include "app/frame_intake.h"
#include "app/influx_commands.h"
#include "app/limit_commands.h"
#include "app/load_commands.h"
#include "app/orbit_commands.h"
#include "decoding/timestamp_frame.h"
#include "downloads/catalogue_file.h"
#include "link/capture_file.h"
#include "link/link_deframer.h"
#include "text/link_url.h"
#include "view/downloads_view.h"

namespace morvik {

namespace {

LinkPhase PhaseOf(LinkState state) {
  switch (state) {
    case LinkState::kConnecting:
      return LinkPhase::kConnecting;
    case LinkState::kConnected:
      return LinkPhase::kConnected;
    case LinkState::kRetrying:
      return LinkPhase::kRetrying;
    case LinkState::kDisconnected:
      break;
  }
  return LinkPhase::kDisconnected;
}

void ShowLink(SessionState& state) {
  const LiveLink& live = state.link;
  LinkView view;
  view.url = live.url;
  view.phase = live.link ? PhaseOf(live.status.state) : LinkPhase::kDisconnected;
  view.framesTaken = live.framesTaken;
  view.reconnects = live.status.reconnects;
  view.captureFile = live.captureFile;
  view.lastFrameTime = live.lastFrameTime;
  if (view.phase == LinkPhase::kRetrying) {
    const auto left = live.status.retryAt - std::chrono::steady_clock::now();
    // Whole seconds, rounded up: "in 1 s" until the attempt starts.
    view.retryInSeconds =
        std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::seconds>(left).count());
  }
  view.reason = live.status.reason;
  if (view.phase != LinkPhase::kDisconnected && live.status.downSince) {
    view.down = true;
    view.downSince = std::string(UtcTimeText(*live.status.downSince).View());
  }
  view.cutFrames = live.status.cutFrames;
  view.framesNotShown = live.framesNotShown;
  view.framesNotKept = live.framesNotKept;
  view.captureProblem = live.status.capture.problem;
  state.presenter.ShowLink(std::move(view));
}

std::string FramesText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

// What the StatusLine says when the capture file changed with the frames just taken: it was
// opened anew, or it keeps the frames again after failing to.
void ShowCaptureChanges(const CaptureStatus& before, bool lastKept, SessionState& state) {
  LiveLink& live = state.link;
  const CaptureStatus& now = live.status.capture;
  if (now.reopens > before.reopens) {
    state.presenter.ShowStatus(live.captureFile + " was moved, replaced or removed; " +
                               (now.problem.empty()
                                    ? "the frames are appended to " + now.file + " from now on"
                                    : now.problem));
  }
  if (now.file != live.captureFile) {
    live.captureFile = now.file;
    state.presenter.ShowRecording(live.captureFile.substr(live.captureFile.rfind('/') + 1));
  }
  if (live.notKeptUnsaid > 0 && lastKept && now.problem.empty()) {
    state.presenter.ShowStatus(live.captureFile + " is written again; " +
                               FramesText(live.notKeptUnsaid) +
                               (live.notKeptUnsaid == 1 ? " was" : " were") + " not kept");
    live.notKeptUnsaid = 0;
  }
}

void WriteFilesTxt(SessionState& state) {
  const std::string filesTxt = state.paths.FilesTxt();
  if (const auto error = WriteCatalogueFile(state.fragments.Catalogue(), filesTxt))
    state.presenter.ShowStatus(CannotWriteText(filesTxt, error->description));
}

}  // namespace

FilesWritten ConnectLink(std::string_view url, SessionState& state, const Seams& seams) {
  auto parsed = ParseLinkUrl(url);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    seams.messages.Show(kLinkTitle, std::string(url) + ": " + *problem, MessageIcon::kError);
    return FilesWritten::kAll;
  }
  DisconnectLink(state);

  FilesWritten written = FilesWritten::kAll;
  LiveLink& live = state.link;
  live = LiveLink{};
  live.url = std::string(url);
  const std::string day = state.paths.InProgramFolder(CaptureFileName(SystemUtcSeconds()));
  DaysCapture opened = OpenDaysCapture(day);
  live.captureFile = opened.path;
  if (opened.refused) {
    seams.messages.Show(
        kLinkTitle,
        RefusalText(opened.path, *opened.refused) + "; the frames are shown but not kept",
        MessageIcon::kError);
    written = FilesWritten::kNotAll;
  } else if (opened.passedOver) {
    seams.messages.Show(kLinkTitle,
                        RefusalText(day, *opened.passedOver) +
                            " and stays as it is; the frames are kept in " + opened.path,
                        MessageIcon::kInformation);
  }

  // The day so far, as a load of the capture file shows it.
  LoadCaptureFile(live.captureFile, opened.file.has_value(), state, seams);
  state.presenter.ShowRecording(live.captureFile.substr(live.captureFile.rfind('/') + 1));

  state.settings.link = live.url;
  state.presenter.OfferLink(live.url);
  if (const auto error = RememberLink(state.paths.ConfIni(), live.url)) {
    state.presenter.ShowStatus(CannotWriteText(state.paths.ConfIni(), error->description));
    written = FilesWritten::kNotAll;
  }

  LinkCapture capture(day, std::move(opened));
  // The link has just begun; what came of its first attempt shows when its frames are taken.
  live.status.state = LinkState::kConnecting;
  live.status.capture = capture.Status();
  live.link =
      std::make_unique<TncLink>(std::get<LinkUrl>(parsed), std::move(capture), SystemUtcSeconds);
  ShowLink(state);
  return written;
}

void DisconnectLink(SessionState& state) {
  if (!state.link.link) return;
  // Takes the waiting frames while the mailbox still exists, as it is reached only through the
  // link.
  TakeLinkFrames(state);
  state.link.link.reset();
  ShowLink(state);
}

void ReconnectLink(SessionState& state) {
  LiveLink& live = state.link;
  if (!live.link) return;
  // Frames that arrived before stay in the mailbox.
  live.link->ReconnectNow();
  // The attempt has begun; what came of it shows when the frames are taken next, as after
  // connecting. A link that was down stays down until it is connected.
  live.status.state = LinkState::kConnecting;
  state.presenter.ShowStatus("reconnecting to " + live.url + " now");
  ShowLink(state);
}

std::int64_t TakeLinkFrames(SessionState& state) {
  LiveLink& live = state.link;
  if (!live.link) return 0;
  LinkMailbox& mailbox = live.link->Mailbox();
  const std::vector<ArrivedFrame> frames = mailbox.TakeFrames();
  // Taken after the frames, so that it tells at least what became of the last of them.
  const CaptureStatus captureBefore = live.status.capture;
  const std::int64_t notShownBefore = live.framesNotShown;
  live.status = mailbox.Status();
  if (!frames.empty()) {
    const std::int64_t beaconsBefore = state.decoder.BeaconLog().LineCount();
    FrameIntake intake(state.decoder, state.fragments);
    const std::int64_t shownBefore = live.framesTaken - live.framesNotShown;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const ArrivedFrame& frame = frames[i];
      if (frame.captureFailed) {
        ++live.framesNotKept;
        ++live.notKeptUnsaid;
      }
      if (shownBefore + static_cast<std::int64_t>(i) >= live.framesMost) {
        ++live.framesNotShown;
        continue;
      }
      // Each frame comes with its time as a timestamp frame, as the capture file keeps it.
      const TimestampFrame stamp(frame.time);
      intake.TakeFrame({FrameOrigin::kKiss, stamp.Bytes(), {}, false});
      intake.TakeFrame({FrameOrigin::kKiss, frame.bytes, {}, false});
    }
    live.framesTaken += static_cast<std::int64_t>(frames.size());
    live.lastFrameTime = std::string(frames.back().time.View());
    const DecodedFrames decoded = intake.TakeDecoded();
    UpdateOrbitTrack(state);
    state.presenter.ShowLiveFrames(decoded, state.fragments, state.decoder.Records());
    PushLivePoints(decoded, beaconsBefore, state);
    if (decoded.firstRecordCount > 0) {
      live.recordsTaken += decoded.lastRecordCount - decoded.firstRecordCount + 1;
      // The StatusLine counts the pass as it comes in.
      state.presenter.ShowStatus("live: " + std::to_string(live.recordsTaken) +
                                 (live.recordsTaken == 1 ? " record" : " records"));
      UpdateAlarms(state);
      NotifyRedValues(state);
    }
    if (!decoded.anotherFileAnnounced.empty()) {
      state.presenter.ShowStatus(
          MixedFilesStatusText(state.fragments.Catalogue(), decoded.anotherFileAnnounced));
    }
    if (decoded.announcements) WriteFilesTxt(state);
    FollowPreview(state, !decoded.anotherFileAnnounced.empty());
    if (live.framesNotShown > 0) {
      state.presenter.ShowStatus("live: " + std::to_string(live.framesMost) +
                                 " frames of this link shown, the most a session keeps; " +
                                 std::to_string(live.framesNotShown) +
                                 " later ones are in the capture file only");
    }
  }
  ShowCaptureChanges(captureBefore, !frames.empty() && !frames.back().captureFailed, state);
  ShowLink(state);
  ForwardLiveFrames(frames, state);
  // The frames shown go into the archive; those beyond the most a session keeps do not.
  ArchiveLiveFrames(
      std::span(frames).first(frames.size() -
                              static_cast<std::size_t>(live.framesNotShown - notShownBefore)),
      state);
  return static_cast<std::int64_t>(frames.size());
}

bool WaitForLinkFrames(std::int64_t count, std::chrono::milliseconds limit, SessionState& state,
                       const Seams& seams) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::int64_t notKeptBefore = state.link.framesNotKept;
  std::int64_t taken = 0;
  for (;;) {
    taken += TakeLinkFrames(state);
    if (taken >= count || !state.link.link) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    state.link.link->Mailbox().WaitForFrames(
        std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)));
  }
  // Frames that arrived and were not kept make the wait fail as frames that did not arrive do.
  const std::int64_t notKept = state.link.framesNotKept - notKeptBefore;
  if (notKept > 0) {
    const std::string& problem = state.link.status.capture.problem;
    seams.messages.Show(kLinkTitle,
                        std::to_string(notKept) + " of " + FramesText(taken) +
                            (notKept == 1 ? " was" : " were") + " not kept" +
                            (problem.empty() ? " in " + state.link.captureFile : ": " + problem),
                        MessageIcon::kError);
  }
  if (taken >= count) return notKept == 0;
  const std::string text =
      !state.link.link
          ? std::string("not connected: no frames can arrive")
          : std::to_string(taken) + " of " + std::to_string(count) + " frames arrived within " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                " s";
  seams.messages.Show(kLinkTitle, text, MessageIcon::kError);
  return false;
}

}  // namespace morvik
