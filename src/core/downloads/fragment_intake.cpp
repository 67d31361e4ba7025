#include "downloads/fragment_intake.h"

namespace morvik {

bool FragmentIntake::Add(const FrameState& frame) {
  store_.Append(frame.Buffer().Bytes(2, frame.Length()));
  if (!IsHeaderFragment(frame.Buffer())) return false;
  latest_ = ReadAnnouncement(frame);
  catalogue_.Announce({latest_->id, BaseName(latest_->fileName), latest_->totalSize});
  return true;
}

}  // namespace morvik
