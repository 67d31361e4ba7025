#include "gui/build_limit.h"

#include <utility>

namespace morvik::gui {

BuildLimit::BuildLimit(std::chrono::seconds budget, std::stop_token cancel, Now now)
    : budget_(budget),
      cancel_(std::move(cancel)),
      now_(std::move(now)),
      deadline_(now_() + budget) {}

BuildStop BuildLimit::Reached() const {
  if (reached_ != BuildStop::kNone) return reached_;
  if (cancel_.stop_requested())
    reached_ = BuildStop::kCancelled;
  else if (now_() >= deadline_)
    reached_ = BuildStop::kOutOfTime;
  return reached_;
}

}  // namespace morvik::gui
