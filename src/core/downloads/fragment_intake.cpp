/*
 * Puts each fragment frame into the store and, when it is a header fragment, into records that
 * treat a repeated ID differently.
 */
#include "downloads/fragment_intake.h"

namespace morvik {

bool FragmentIntake::Add(const FrameState& frame) {
  store_.Append(frame.Buffer().Bytes(2, frame.Length()));
  if (!IsHeaderFragment(frame.Buffer())) return false;
  latest_ = ReadAnnouncement(frame);
  catalogue_.Announce({latest_->id, BaseName(latest_->fileName), latest_->totalSize});
  // A repeated header replaces the announcement here, while the catalogue keeps the entry of the
  // first.
  announcements_.insert_or_assign(latest_->id.value, *latest_);
  return true;
}

const Announcement* FragmentIntake::AnnouncementOf(FileId id) const {
  const auto found = announcements_.find(id.value);
  return found == announcements_.end() ? nullptr : &found->second;
}

}  // namespace morvik
