#include "link/link_capture.h"

#include <utility>

namespace morvik {

LinkCapture::LinkCapture(std::string dayPath, DaysCapture opened) : dayPath_(std::move(dayPath)) {
  Take(std::move(opened));
}

CaptureOutcome LinkCapture::Keep(const TimestampText& time, std::span<const std::uint8_t> frame) {
  if (leftToAnother_) return CaptureOutcome::kLeftToAnother;
  if (file_ && !file_->StillAtItsPath()) {
    file_.reset();
    ++status_.reopens;
    Take(OpenDaysCapture(dayPath_));
    if (leftToAnother_) return CaptureOutcome::kLeftToAnother;
  } else if (!file_) {
    Take(OpenDaysCapture(dayPath_));  // it could not be opened before
  }
  if (!file_) return CaptureOutcome::kFailed;
  if (const auto error = file_->Append(time, frame)) {
    status_.problem = "the capture file cannot be written: " + error->description;
    return CaptureOutcome::kFailed;
  }
  status_.problem.clear();
  return CaptureOutcome::kKept;
}

void LinkCapture::Take(DaysCapture opened) {
  status_.file = std::move(opened.path);
  file_ = std::move(opened.file);
  if (file_) {
    status_.problem.clear();
    return;
  }
  leftToAnother_ = opened.refused->kind == CaptureRefusal::Kind::kWrittenElsewhere;
  status_.problem =
      RefusalText(status_.file, *opened.refused) + "; the frames are shown but not kept";
}

}  // namespace morvik
