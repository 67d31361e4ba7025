// How long the live link waits: between attempts, for an answer, and before it probes a silent
// peer. The defaults are the link's own; tests give shorter ones.
#pragma once

#include <chrono>

namespace morvik {

struct LinkTimings {
  // A dropped or refused link is tried again after firstRetry, then after twice as long each
  // time, at most longestRetry. A TNC on this machine (every address of its host a loopback
  // address) or on a serial port waits at most longestLocalRetry: it is back moments after a
  // restart, and every frame it decodes before the link is back is lost, since a TNC gives its
  // frames only to the clients connected at the time.
  std::chrono::milliseconds firstRetry{1000};
  std::chrono::milliseconds longestRetry{30000};
  std::chrono::milliseconds longestLocalRetry{2000};
  // A connection counts as working once it has brought a frame or stayed up this long; only then
  // do the waits start again from firstRetry. A TNC that accepts and drops at once is not ready
  // (still starting, or refusing more clients): it is tried less often each time.
  std::chrono::milliseconds workingAfter{10000};
  // An attempt that has no answer in this time, the lookup of the host included, has failed.
  std::chrono::milliseconds connectTimeout{20000};
  // TCP keepalive: a peer that stops answering is found after about two minutes of silence on
  // a dead connection (idle, then the probes at their interval).
  int keepaliveIdleSeconds = 60;
  int keepaliveIntervalSeconds = 10;
  int keepaliveProbes = 6;
};

}  // namespace morvik
