// The progress of a command as the window shows it: LoadProgress through the presenter, and,
// before pending window events run, what frames became since the window was last drawn.
#pragma once

#include <cstdint>

#include "app/frame_intake.h"
#include "app/session_state.h"
#include "input/satnogs_reader.h"
#include "seams/event_pump.h"
#include "seams/work_progress.h"

namespace morvik {

class CommandProgress final : public WorkProgress {
 public:
  CommandProgress(SessionState& state, EventPump& events) : state_(state), events_(events) {}

  // The frames and the rejected lines of a load, shown before every pump.
  void Follow(FrameIntake& frames) { frames_ = &frames; }
  void Follow(const SatnogsTally& tally) { tally_ = &tally; }

  void SetVisible(bool visible) override { state_.presenter.SetProgressVisible(visible); }
  void SetMaximum(std::int64_t maximum) override { state_.presenter.SetProgressMaximum(maximum); }
  void SetValue(std::int64_t value) override { state_.presenter.SetProgressValue(value); }
  void LetPendingEventsRun() override;

  // Shows what the followed frames and lines changed.
  void ShowDecoded();

 private:
  SessionState& state_;
  EventPump& events_;
  FrameIntake* frames_ = nullptr;
  const SatnogsTally* tally_ = nullptr;
  std::int64_t rejectedShown_ = 0;
};

}  // namespace morvik
