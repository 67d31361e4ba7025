#include "app/frame_intake.h"

#include <utility>

namespace morvik {

void FrameIntake::TakeFrame(const ReceivedFrame& frame) {
  if (!frame.rejected) ++framesTaken_;
  switch (decoder_.Take(frame)) {
    case FrameKind::kRecord:
      decoded_.lastRecordCount = decoder_.Records().RecordCount();
      if (decoded_.firstRecordCount == 0) decoded_.firstRecordCount = decoded_.lastRecordCount;
      break;
    case FrameKind::kFragment:
      TakeFragment();
      break;
    case FrameKind::kNothing:
    case FrameKind::kTimestamp:
    case FrameKind::kBeaconLine:
      break;
  }
}

void FrameIntake::TakeFragment() {
  const FragmentTaken taken = fragments_.Add(decoder_.Frame());
  if (taken == FragmentTaken::kData) return;
  decoded_.announcements = true;
  if (taken == FragmentTaken::kHeaderOfAnotherFile)
    decoded_.anotherFileAnnounced.push_back(fragments_.LatestAnnouncement()->id);
}

DecodedFrames FrameIntake::TakeDecoded() {
  return std::exchange(decoded_, DecodedFrames{});
}

}  // namespace morvik
