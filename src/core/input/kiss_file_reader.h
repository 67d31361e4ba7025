// ReadKissFile: one KISS capture file from its first byte to its last. Timestamp frames (command
// byte 9) set the time, frames of the satellite's callsign are decoded, all others dropped; at
// the end files.txt is rewritten and the window is put into its loaded state.
#pragma once

#include <string>

#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

inline constexpr std::string_view kSatelliteCallsign = "QX9ZZ";
inline constexpr std::uint8_t kTimestampCommand = 9;
inline constexpr std::size_t kTimestampLength = 19;

void ReadKissFile(const std::string& path, SessionState& state, const Seams& seams);

// The AX.25 source callsign at FrameBuffer 9 to 14: each byte halved (rounded, halves to even),
// blanks removed from both ends.
std::string SourceCallsign(const FrameBuffer& buffer);

}  // namespace morvik
