#include "downloads/fragment_intake.h"

namespace morvik {

FragmentTaken FragmentIntake::Add(const FrameState& frame) {
  store_.Append(frame.Buffer().Bytes(2, frame.Length()));
  if (!IsHeaderFragment(frame.Buffer())) return FragmentTaken::kData;
  latest_ = ReadAnnouncement(frame);
  const FileCatalogue::Announced announced = catalogue_.Announce(
      latest_->id, {BaseName(latest_->fileName), latest_->totalSize, latest_->digest});
  announcements_.try_emplace(latest_->id.value, *latest_);
  return announced == FileCatalogue::Announced::kAnotherFile ? FragmentTaken::kHeaderOfAnotherFile
                                                             : FragmentTaken::kHeader;
}

const Announcement* FragmentIntake::AnnouncementOf(FileId id) const {
  const auto found = announcements_.find(id.value);
  return found == announcements_.end() ? nullptr : &found->second;
}

}  // namespace morvik
