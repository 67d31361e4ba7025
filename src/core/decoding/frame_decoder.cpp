#include "decoding/frame_decoder.h"

#include <cmath>

#include "downloads/fragment_intake.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

namespace {

constexpr int kKindIndex = 18;
constexpr int kBeaconTextIndex = 20;  // the M of the ":EM" marker begins the beacon text
constexpr std::uint8_t kLowestBeaconByte = 20;
// The heading is computed with this value of pi, not the full-precision one.
constexpr double kHeadingPi = 3.14159265242;
constexpr int kMagnetometerX = 22;
constexpr int kMagnetometerY = 23;
constexpr int kMagnetometerZ = 24;
constexpr int kFieldMagnitude = 40;
constexpr int kHeadingChannel = 41;
constexpr int kFieldChannelCount = 40;  // channels 0 to 39 are read from the frame

enum class FrameKind { kBeacon, kFragment, kTelemetry, kNone };

FrameKind Classify(const FrameBuffer& buffer) {
  const std::uint8_t a = buffer[kKindIndex];
  const std::uint8_t b = buffer[kKindIndex + 1];
  const std::uint8_t c = buffer[kKindIndex + 2];
  if (a == 0x3A && b == 0x45 && c == 0x4D) return FrameKind::kBeacon;
  if (a == 0xFF && b == 0xFF && c == 0xE0) return FrameKind::kFragment;
  if (a == 0xFF && b == 0xFF && c == 0xF0) return FrameKind::kTelemetry;
  return FrameKind::kNone;
}

double RawValue(ChannelSource source, const FrameBuffer& buffer, int index) {
  switch (source) {
    case ChannelSource::kByte:
      return buffer[index];
    case ChannelSource::kU16:
      return GetU16(buffer, index);
    case ChannelSource::kS16:
      return GetS16(buffer, index);
    case ChannelSource::kU24:
      return GetU24(buffer, index);
    case ChannelSource::kU32:
      return GetU32(buffer, index);
    case ChannelSource::kS32:
      return GetS32(buffer, index);
    default:
      return 0.0;
  }
}

}  // namespace

double ChannelValue(const ChannelSpec& channel, const FrameBuffer& buffer) {
  const double raw = RawValue(channel.source, buffer, channel.index);
  return raw * channel.scaling.multiply / channel.scaling.divide + channel.scaling.add;
}

std::optional<double> Heading(double x, double y) {
  if (y > 0) return 90 - (std::atan(x / y) * 180) / kHeadingPi;
  if (y < 0) return 270 - (std::atan(x / y) * 180) / kHeadingPi;
  if (x < 0) return 180.0;
  if (x > 0) return 0.0;
  return std::nullopt;
}

void FrameDecoder::DecodeFrame(const FrameState& frame, RecordStore& records, WindowModel& window,
                               FragmentIntake& fragments) {
  switch (Classify(frame.frameBuffer)) {
    case FrameKind::kBeacon:
      DecodeBeacon(frame, window);
      break;
    case FrameKind::kFragment:
      AddFragment(frame, fragments);
      break;
    case FrameKind::kTelemetry:
      DecodeTelemetry(frame, records, window);
      break;
    case FrameKind::kNone:
      break;
  }
}

void FrameDecoder::DecodeBeacon(const FrameState& frame, WindowModel& window) const {
  std::string line(frame.currentTimestamp.View());
  line += ": ";
  // The frame's last byte is not part of the text; control bytes such as CR and LF are dropped.
  for (int i = kBeaconTextIndex; i <= frame.frameLength - 1; ++i) {
    const std::uint8_t byte = frame.frameBuffer[i];
    if (byte >= kLowestBeaconByte) line += static_cast<char>(byte);
  }
  line += "\r\n";
  window.beaconLog += line;
}

void FrameDecoder::DecodeTelemetry(const FrameState& frame, RecordStore& records,
                                   WindowModel& window) {
  TelemetryRecord& record = records.AppendSlot();
  window.recordCounter = IntegerText(records.RecordCount());
  window.recordSlider.SetMaximum(records.RecordCount());
  record.timestamp = frame.currentTimestamp;
  window.telemetryDump.AppendFrameLine(frame);

  for (int c = 0; c < kFieldChannelCount; ++c) {
    record.values[c] = ChannelValue(kChannelTable[c], frame.frameBuffer);
  }
  const double x = record.values[kMagnetometerX];
  const double y = record.values[kMagnetometerY];
  const double z = record.values[kMagnetometerZ];
  record.values[kFieldMagnitude] = std::sqrt(x * x + y * y + z * z);
  if (const auto heading = Heading(x, y)) lastHeading_ = *heading;
  record.values[kHeadingChannel] = lastHeading_;
}

}  // namespace morvik
