// Whether a build of the preview is still wanted and still within its time: the builder asks
// between its steps and whenever a decoder reads, and gives up at the first no. Made on the
// thread that builds, where its time starts; the clock is a parameter so that tests can run out
// of time without waiting.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

#include "view/preview_source.h"

namespace morvik::gui {

enum class BuildStop { kNone, kCancelled, kOutOfTime };

class BuildLimit {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit BuildLimit(std::chrono::seconds budget = std::chrono::seconds(kPreviewBuildSeconds),
                      std::stop_token cancel = {}, Now now = &Clock::now);

  // kNone while the build may go on; once it is to stop, it stays so.
  BuildStop Reached() const;
  std::chrono::seconds Budget() const { return budget_; }

 private:
  std::chrono::seconds budget_;
  std::stop_token cancel_;
  Now now_;
  Clock::time_point deadline_;
  mutable BuildStop reached_ = BuildStop::kNone;
};

}  // namespace morvik::gui
