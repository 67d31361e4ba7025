#include "archive/satellite_frames.h"

#include <algorithm>
#include <array>

#include "decoding/frame_decoder.h"
#include "decoding/frame_state.h"
#include "input/satnogs_reader.h"
#include "text/hex_text.h"

namespace morvik {

namespace {

constexpr std::size_t kHeaderBytes = kSatnogsExpectedHeader.size() / 2;

constexpr std::array<std::uint8_t, kHeaderBytes> HeaderBytes() {
  std::array<std::uint8_t, kHeaderBytes> bytes{};
  for (std::size_t i = 0; i < kHeaderBytes; ++i) {
    bytes[i] = static_cast<std::uint8_t>(HexDigitValue(kSatnogsExpectedHeader[2 * i]) << 4 |
                                         HexDigitValue(kSatnogsExpectedHeader[2 * i + 1]));
  }
  return bytes;
}

constexpr auto kHeader = HeaderBytes();

}  // namespace

std::span<const std::uint8_t> SatelliteAx25OfKiss(std::span<const std::uint8_t> kissFrame) {
  if (kissFrame.size() < 2 || kissFrame[0] == kTimestampCommand) return {};
  // A buffer of its own: the callsign is read from this frame's bytes alone, never from an
  // earlier frame's.
  FrameBuffer buffer;
  constexpr std::size_t kThroughSource = 15;  // FrameBuffer 1 to 15: command byte to source SSID
  buffer.Write(1, kissFrame.first(std::min(kissFrame.size(), kThroughSource)));
  if (SourceCallsign(buffer).find(kSatelliteCallsign) == std::string::npos) return {};
  return kissFrame.subspan(1);
}

bool HasSatelliteHeader(std::span<const std::uint8_t> ax25) {
  return ax25.size() >= kHeader.size() && std::equal(kHeader.begin(), kHeader.end(), ax25.begin());
}

}  // namespace morvik
