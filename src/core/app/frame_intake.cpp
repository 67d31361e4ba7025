/*
 * Sorts each frame by what the decoder made of it and gathers the changes until TakeDecoded hands
 * them over and starts afresh.
 */
#include "app/frame_intake.h"

#include <utility>

namespace morvik {

void FrameIntake::TakeFrame(const ReceivedFrame& frame) {
  switch (decoder_.Take(frame)) {
    case FrameKind::kRecord:
      decoded_.lastRecordCount = decoder_.Records().RecordCount();
      // Zero means no record yet: if records 5, 6 and 7 arrive, first stays 5 and last becomes 7.
      if (decoded_.firstRecordCount == 0) decoded_.firstRecordCount = decoded_.lastRecordCount;
      break;
    case FrameKind::kFragment:
      if (fragments_.Add(decoder_.Frame())) decoded_.announcements = true;
      break;
    case FrameKind::kNothing:
    case FrameKind::kTimestamp:
    case FrameKind::kBeaconLine:
      break;
  }
}

DecodedFrames FrameIntake::TakeDecoded() {
  return std::exchange(decoded_, DecodedFrames{});
}

}  // namespace morvik
