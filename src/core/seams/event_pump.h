// Lets pending window events run during long work. The window decides how often it really pumps;
// callers may call it as often as their loop turns.
#pragma once

namespace morvik {

class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void LetPendingEventsRun() = 0;
};

}  // namespace morvik
