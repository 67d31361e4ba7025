// Long work tells how far it has come (the LoadProgress bar) and lets pending window events run
// between its steps. The commands give it to the readers and the reassembly; what it shows and
// when the window really pumps is theirs to decide.
#pragma once

#include <cstdint>

namespace morvik {

class WorkProgress {
 public:
  virtual ~WorkProgress() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetMaximum(std::int64_t maximum) = 0;
  virtual void SetValue(std::int64_t value) = 0;
  // Brings the window up to date and lets pending window events run.
  virtual void LetPendingEventsRun() = 0;
};

}  // namespace morvik
