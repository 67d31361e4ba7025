// Recordings and sessions for the benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::bench {

// frameCount frames of the satellite: mostly telemetry, with beacons and file fragments mixed in
// as a real pass has them.
std::vector<testing::Bytes> MixedSatelliteFrames(std::int64_t frameCount);

// A KISS capture of frameCount satellite frames, each after a timestamp frame: mostly telemetry,
// with beacons and file fragments mixed in as a real pass has them.
testing::Bytes MixedKissRecording(std::int64_t frameCount);

// Seams that do nothing, for sessions whose messages and dialogs a benchmark does not look at.
struct QuietSeams {
  testing::FakeMessages messages;
  testing::FakeDialogs dialogs;
  testing::CountingPump events;
  Seams seams{messages, events, dialogs};
};

}  // namespace morvik::bench
