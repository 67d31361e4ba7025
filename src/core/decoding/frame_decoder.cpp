#include "decoding/frame_decoder.h"

#include <algorithm>
#include <array>

#include "decoding/channel_values.h"

namespace morvik {

namespace {

constexpr int kKindIndex = 18;
constexpr int kBeaconTextIndex = 20;  // the M of the ":EM" marker begins the beacon text
constexpr std::uint8_t kLowestBeaconByte = 20;
constexpr int kCallsignFirst = 9;
constexpr int kCallsignLength = 6;

enum class Kind { kBeacon, kFragment, kTelemetry, kNone };

Kind Classify(const FrameBuffer& buffer) {
  const std::uint8_t a = buffer[kKindIndex];
  const std::uint8_t b = buffer[kKindIndex + 1];
  const std::uint8_t c = buffer[kKindIndex + 2];
  if (a == 0x3A && b == 0x45 && c == 0x4D) return Kind::kBeacon;
  if (a == 0xFF && b == 0xFF && c == 0xE0) return Kind::kFragment;
  if (a == 0xFF && b == 0xFF && c == 0xF0) return Kind::kTelemetry;
  return Kind::kNone;
}

// An address byte holds its character shifted left by one bit; x.5 rounds to the even neighbour.
char CallsignChar(std::uint8_t byte) {
  // Integer division drops the half, and adding one only to an odd result rounds to even: 161
  // gives 80, 163 gives 82.
  int half = byte / 2;
  if (byte % 2 == 1 && half % 2 == 1) ++half;
  return static_cast<char>(half);
}

bool FromSatellite(const FrameBuffer& buffer) {
  return SourceCallsign(buffer).find(kSatelliteCallsign) != std::string::npos;
}

}  // namespace

std::string SourceCallsign(const FrameBuffer& buffer) {
  std::string callsign;
  for (int i = 0; i < kCallsignLength; ++i) callsign += CallsignChar(buffer[kCallsignFirst + i]);
  const std::size_t first = callsign.find_first_not_of(' ');
  // An all-blank callsign ends here; substr would throw on npos.
  if (first == std::string::npos) return {};
  return callsign.substr(first, callsign.find_last_not_of(' ') - first + 1);
}

bool IsSatelliteAx25(std::span<const std::uint8_t> ax25) {
  // The source address follows the destination's seven bytes.
  constexpr std::size_t kSourceFirst = kCallsignFirst - 2;
  if (ax25.size() < kSourceFirst + kCallsignLength) return false;
  std::string callsign;
  for (int i = 0; i < kCallsignLength; ++i) callsign += CallsignChar(ax25[kSourceFirst + i]);
  return callsign.find(kSatelliteCallsign) != std::string::npos;
}

FrameKind FrameDecoder::Take(const ReceivedFrame& received) {
  if (received.origin == FrameOrigin::kSatnogs) {
    // Set before the rejection test, so even a rejected line moves the current time. SatNOGS
    // frames skip the callsign test below.
    frame_.SetTimestamp(received.timestamp);
    if (received.rejected) {
      frame_.SetLength(static_cast<int>(received.bytes.size()) + 1);
      return FrameKind::kNothing;
    }
    frame_.TakeAx25Frame(received.bytes);
    return DecodeFrameState();
  }
  // The frame is stored before it is judged, so a KISS frame from another station still replaces
  // the frame state.
  frame_.TakeKissFrame(received.bytes);
  // Tested before the callsign, which a timestamp frame therefore need not carry.
  if (frame_.Buffer()[1] == kTimestampCommand) {
    frame_.SetTimestamp(StampedTime(frame_.Buffer().Bytes(1, frame_.Length())).View());
    return FrameKind::kTimestamp;
  }
  if (!FromSatellite(frame_.Buffer())) return FrameKind::kNothing;
  return DecodeFrameState();
}

FrameKind FrameDecoder::DecodeFrameState() {
  switch (Classify(frame_.Buffer())) {
    case Kind::kBeacon:
      DecodeBeacon();
      return FrameKind::kBeaconLine;
    case Kind::kFragment:
      return FrameKind::kFragment;
    case Kind::kTelemetry:
      DecodeTelemetry();
      return FrameKind::kRecord;
    case Kind::kNone:
      break;
  }
  return FrameKind::kNothing;
}

// A frame too short to hold text still adds a line with just the time and the colon.
void FrameDecoder::DecodeBeacon() {
  std::string line(frame_.CurrentTimestamp().View());
  line += ": ";
  // The frame's last byte is not part of the text; control bytes such as CR and LF are dropped.
  for (int i = kBeaconTextIndex; i <= frame_.Length() - 1; ++i) {
    const std::uint8_t byte = frame_.Buffer()[i];
    if (byte >= kLowestBeaconByte) line += static_cast<char>(byte);
  }
  line += "\r\n";
  beaconLog_.Append(line);
}

void FrameDecoder::DecodeTelemetry() {
  const FieldSpan fields(frame_.Buffer().Bytes(kFirstFieldIndex, kLastFieldIndex).data(),
                         kFieldBytes);
  const double x = FieldChannelValue(kChannelTable[kMagnetometerXChannel], fields);
  const double y = FieldChannelValue(kChannelTable[kMagnetometerXChannel + 1], fields);
  // With x and y both 0 there is no heading, and the record gets the previous one. The update has
  // to come before Append, which takes the heading along with the frame.
  if (const auto heading = Heading(x, y)) lastHeading_ = *heading;
  records_.Append(frame_, lastHeading_);
}

}  // namespace morvik
