// A frame as it came over a live link, with the time it was given.
#pragma once

#include <cstdint>
#include <vector>

#include "decoding/timestamp_text.h"

namespace morvik {

struct ArrivedFrame {
  // The time of the timestamp frame before it, or else the UTC time of its arrival.
  TimestampText time;
  // From the KISS command byte on, at most what the frame buffer holds.
  std::vector<std::uint8_t> bytes;
  // The capture file should have kept it and could not (LinkCapture).
  bool captureFailed = false;
};

class ArrivedFrameSink {
 public:
  virtual ~ArrivedFrameSink() = default;
  virtual void TakeArrived(ArrivedFrame frame) = 0;
};

}  // namespace morvik
