// The frame sink of the commands: every frame a source hands over is decoded, a fragment goes on
// to the fragment intake, and what the frames became is collected for the presenter, which shows
// it when the window may next be drawn.
#pragma once

#include <cstdint>

#include "decoding/frame_decoder.h"
#include "downloads/fragment_intake.h"
#include "input/frame_sink.h"
#include "view/presenter.h"

namespace morvik {

class FrameIntake final : public FrameSink {
 public:
  FrameIntake(FrameDecoder& decoder, FragmentIntake& fragments)
      : decoder_(decoder), fragments_(fragments) {}

  void TakeFrame(const ReceivedFrame& frame) override;

  // What the frames changed since the last call.
  DecodedFrames TakeDecoded();
  // Frames taken so far that were not rejected (a SatNOGS line of another header is).
  std::int64_t FramesTaken() const { return framesTaken_; }

 private:
  void TakeFragment();

  FrameDecoder& decoder_;
  FragmentIntake& fragments_;
  DecodedFrames decoded_;
  std::int64_t framesTaken_ = 0;
};

}  // namespace morvik
