// What the link keeps of the frames it takes: the day's capture file as opening found it
// (OpenDaysCapture). A write that fails is an error of the link until a write succeeds again; it
// is tried again with the next frame, so the capture starts again as soon as there is room. A file
// that was moved, replaced or removed is opened anew by the same rules before the next write. A
// capture that another program writes stays its: this link then keeps nothing.
//
// Lives on the link's thread.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "link/capture_file.h"
#include "link/capture_status.h"

namespace morvik {

enum class CaptureOutcome {
  kKept,
  kFailed,         // the frame should have been kept and was not
  kLeftToAnother,  // another program writes the capture
};

class LinkCapture {
 public:
  // dayPath: the day's name, where opening starts again when the file must be opened anew.
  LinkCapture(std::string dayPath, DaysCapture opened);

  CaptureOutcome Keep(const TimestampText& time, std::span<const std::uint8_t> frame);
  const CaptureStatus& Status() const { return status_; }

 private:
  void Take(DaysCapture opened);

  std::string dayPath_;
  std::optional<CaptureFile> file_;
  bool leftToAnother_ = false;
  CaptureStatus status_;
};

}  // namespace morvik
