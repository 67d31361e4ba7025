// Which frames are the satellite's, the same test the decoder makes of each source.
#pragma once

#include <cstdint>
#include <span>

namespace morvik {

// A KISS frame (from its command byte on) of the satellite: not a timestamp frame, and its AX.25
// source callsign contains the satellite's. Its AX.25 bytes (after the command byte), or none.
std::span<const std::uint8_t> SatelliteAx25OfKiss(std::span<const std::uint8_t> kissFrame);

// An AX.25 frame of the SatNOGS network that begins with the header of the satellite's frames,
// as the SatNOGS reader accepts a line.
bool HasSatelliteHeader(std::span<const std::uint8_t> ax25);

}  // namespace morvik
