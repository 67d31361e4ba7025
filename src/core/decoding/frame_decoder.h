// The decoding of received frames: the only place where a frame gets its meaning, and the owner
// of what decoding keeps (the frame state, the records, the beacon log and the telemetry dump).
//
// A KISS frame with command byte 9 is a timestamp frame (decoding/timestamp_frame.h): its time
// becomes the time of the frames after it. Other KISS frames count only when their AX.25 source
// callsign contains the satellite's. The first three bytes of the AX.25 information field
// (FrameBuffer 18 to 20) classify a frame: 3A 45 4D (":EM") an ASCII beacon, FF FF E0 a file
// fragment, FF FF F0 a telemetry frame; anything else is ignored. Fields are read at their fixed
// indices whatever the frame's length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "decoding/frame_state.h"
#include "decoding/received_frame.h"
#include "decoding/record_store.h"
#include "decoding/telemetry_dump.h"
#include "decoding/timestamp_frame.h"
#include "text/text_log.h"

namespace morvik {

inline constexpr std::string_view kSatelliteCallsign = "QX9ZZ";

// What a frame became.
enum class FrameKind {
  kNothing,     // not the satellite's, not a kind the decoder knows, or a rejected line
  kTimestamp,   // a timestamp frame: CurrentTimestamp changed
  kRecord,      // a telemetry frame: a record and a telemetry dump line
  kBeaconLine,  // an ASCII beacon: a line of the beacon log
  kFragment,    // a file fragment, now in the frame state for the fragment intake
};

class FrameDecoder {
 public:
  FrameKind Take(const ReceivedFrame& frame);

  // What the load commands reset. Forgetting the records starts the telemetry dump again, whose
  // lines are the records' frames.
  void ForgetRecords() {
    records_.Forget();
    telemetryDump_.Restart();
  }
  void ClearBeaconLog() { beaconLog_.Clear(); }
  void ForgetFrameLength() { frame_.SetLength(0); }
  // A new recording begins: its frames take no time from an earlier one.
  void ForgetTimestamp() { frame_.SetTimestamp({}); }

  const FrameState& Frame() const { return frame_; }
  const RecordStore& Records() const { return records_; }
  const TextLog& BeaconLog() const { return beaconLog_; }
  const TelemetryDump& Dump() const { return telemetryDump_; }
  // The heading of the last telemetry frame that allowed one; kept across files and loads.
  double LastHeading() const { return lastHeading_; }

 private:
  FrameKind DecodeFrameState();
  void DecodeBeacon();
  void DecodeTelemetry();

  FrameState frame_;
  RecordStore records_;
  TextLog beaconLog_;
  TelemetryDump telemetryDump_{records_};
  double lastHeading_ = 0.0;
};

// Whether an AX.25 frame (from its first address byte) is the satellite's: its source callsign,
// read from its own bytes, holds the satellite's. A frame too short for its addresses is not.
bool IsSatelliteAx25(std::span<const std::uint8_t> ax25);

// The AX.25 source callsign at FrameBuffer 9 to 14: each byte halved (rounded, halves to even),
// blanks removed from both ends.
std::string SourceCallsign(const FrameBuffer& buffer);

}  // namespace morvik
