#include "app/command_progress.h"

namespace morvik {

void CommandProgress::LetPendingEventsRun() {
  ShowDecoded();
  events_.LetPendingEventsRun();
}

void CommandProgress::ShowDecoded() {
  if (frames_ != nullptr)
    state_.presenter.ShowDecodedFrames(frames_->TakeDecoded(), state_.fragments);
  // The label changes with every rejected line and only then.
  if (tally_ != nullptr && tally_->rejected != rejectedShown_) {
    rejectedShown_ = tally_->rejected;
    state_.presenter.ShowBadLines(tally_->rejected, tally_->total);
  }
}

}  // namespace morvik
