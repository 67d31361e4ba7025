// The value a widget shows, remembered so that the widget is touched only when the value changes.
#pragma once

#include <utility>

namespace morvik::gui {

template <typename T>
class ShownValue {
 public:
  // True (and remembers now) when now differs from what is shown or nothing is shown yet.
  bool Changed(const T& now) {
    if (valid_ && now == last_) return false;
    last_ = now;
    valid_ = true;
    return true;
  }
  // The widget was changed by other means: the next value is shown whatever it is.
  void Forget() { valid_ = false; }

 private:
  T last_{};
  bool valid_ = false;
};

}  // namespace morvik::gui
