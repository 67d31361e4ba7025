// The commands of the live link: "Connect to TNC...", "Reconnect now" and "Disconnect" of the
// File menu, the taking of the frames that arrived, and morvik-batch's wait for frames.
//
// Connecting starts like a load: the stores are reset and the day's capture file is read, so that
// the window shows the whole day after a restart; CurrentInputFile is the capture file, so the
// exports are named after it. Frames are taken only between commands: those that arrive during a
// command wait in the link's mailbox.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "app/files_written.h"
#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

inline constexpr std::string_view kLinkTitle = "Link";

// A URL that names no link is refused with an error box titled "Link". The URL is kept as
// conf.ini's LINK; kNotAll when conf.ini or the capture file cannot be written or another program
// writes the capture (the link runs all the same, and a box says so). What lies at the day's
// capture name and is not a capture is left as it is, with an information box naming the file
// that keeps the frames instead (OpenDaysCapture).
FilesWritten ConnectLink(std::string_view url, SessionState& state, const Seams& seams);

// Takes what arrived, then ends the link.
void DisconnectLink(SessionState& state);

// "Reconnect now": abandons the connection or the wait between attempts and tries again at once;
// the StatusLine says so. Nothing without a link.
void ReconnectLink(SessionState& state);

// Takes every frame that arrived since the last call into the session and shows them and the
// link's status; the number of frames taken (timestamp frames not counted). The StatusLine says
// when the capture file was opened anew, or keeps the frames again after it failed to, and how
// many it did not keep.
std::int64_t TakeLinkFrames(SessionState& state);

// Lets the link run until count more frames have been taken, at most limit. When time runs out,
// an error box titled "Link" says how many arrived; when frames taken could not be kept in the
// capture file, one says how many and why. False then.
bool WaitForLinkFrames(std::int64_t count, std::chrono::milliseconds limit, SessionState& state,
                       const Seams& seams);

}  // namespace morvik
