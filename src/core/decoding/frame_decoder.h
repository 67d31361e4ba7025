// DecodeFrame: the single place where a received frame gets its meaning.
//
// The first three bytes of the AX.25 information field (FrameBuffer 18 to 20) classify a frame:
// 3A 45 4D (":EM") an ASCII beacon, FF FF E0 a file fragment, FF FF F0 a telemetry frame;
// anything else is ignored. Fields are read at their fixed indices whatever the frame's length.
#pragma once

#include <optional>

#include "decoding/frame_state.h"
#include "decoding/record_store.h"

namespace morvik {

struct FragmentIntake;
struct WindowModel;

class FrameDecoder {
 public:
  // The heading of the last telemetry frame that allowed one; kept across files and loads.
  double LastHeading() const { return lastHeading_; }

  void DecodeFrame(const FrameState& frame, RecordStore& records, WindowModel& window,
                   FragmentIntake& fragments);

 private:
  void DecodeBeacon(const FrameState& frame, WindowModel& window) const;
  void DecodeTelemetry(const FrameState& frame, RecordStore& records, WindowModel& window);

  double lastHeading_ = 0.0;
};

// The engineering value of a channel read from its frame field (channels 0 to 39).
double ChannelValue(const ChannelSpec& channel, const FrameBuffer& buffer);

// The heading from the magnetometer's x and y, or nullopt when both are 0.
std::optional<double> Heading(double x, double y);

}  // namespace morvik
