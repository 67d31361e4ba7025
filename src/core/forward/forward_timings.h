// How long the forwarder waits before it tries a frame again. The defaults are the forwarder's
// own; tests give shorter ones.
#pragma once

#include <chrono>

namespace morvik {

struct ForwardTimings {
  // A failed attempt is tried again after firstRetry, then after twice as long each time, at
  // most longestRetry; the first answer that is not a failure starts again from firstRetry.
  std::chrono::milliseconds firstRetry{1000};
  std::chrono::milliseconds longestRetry{std::chrono::minutes(5)};
  // A server's Retry-After is waited for, but never longer than this, so that a wrong or hostile
  // answer cannot hold the queue for days.
  std::chrono::milliseconds longestRetryAfter{std::chrono::hours(1)};
};

}  // namespace morvik
