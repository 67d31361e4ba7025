// The commands of forwarding the satellite's frames to the SatNOGS database: the station of the
// File menu's "Station...", the forwarding of what the live link takes, "Forward loaded frames to
// SatNOGS..." of the "TLM File" menu and morvik-batch's wait for the queue to empty.
//
// Frames are forwarded while the station is complete (a callsign, a position and the satellite's
// NORAD number) and a URL is set (conf.ini's FORWARD); the sender then runs on a thread of its
// own from the queue in ProgramFolder/forward/, also with what an earlier run left there.
#pragma once

#include <chrono>
#include <span>
#include <string_view>

#include "app/files_written.h"
#include "app/session_state.h"
#include "link/arrived_frame.h"
#include "seams/seams.h"
#include "text/station_values.h"

namespace morvik {

inline constexpr std::string_view kForwardTitle = "Forward";

// Starts the sender when the settings' station can forward and none runs for it, starts it anew
// when its URL or station changed, stops it when the station cannot forward; and shows it.
void FollowForwardingSettings(SessionState& state);

// The station (its values checked by the caller), kept in conf.ini's station lines; frames are
// forwarded from now on when it is complete. kNotAll when conf.ini could not be written.
FilesWritten SetStation(const Station& station, SessionState& state);

// Queues the satellite's frames among those just taken from the live link (frames of other
// stations heard on the channel never), with the times the link gave them.
void ForwardLiveFrames(std::span<const ArrivedFrame> frames, SessionState& state);

// Queues the satellite's frames of the recordings loaded last, in their order and with the times
// they give; a frame without a time is counted as dropped ("no reception time"). False, and an
// error box titled "Forward", when nothing is forwarded (the station is not complete, no URL is
// set, nothing is loaded) or the queue cannot be written.
bool ForwardLoadedFrames(SessionState& state, const Seams& seams);

// Waits until the queue is empty, at most limit; false, and an error box titled "Forward" that
// says how many frames are still queued, when time ran out or nothing is forwarded.
bool WaitUntilForwarded(std::chrono::milliseconds limit, SessionState& state, const Seams& seams);

// What the sender did so far, as the window and the state show it.
void ShowForwarding(SessionState& state);

}  // namespace morvik
