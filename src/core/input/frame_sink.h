// The one way in for frames: every source of frames (the KISS reader, the SatNOGS reader, a live
// link) hands each frame it takes to a frame sink, which decodes it and keeps what it became.
#pragma once

#include "decoding/received_frame.h"

namespace morvik {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void TakeFrame(const ReceivedFrame& frame) = 0;
};

}  // namespace morvik
