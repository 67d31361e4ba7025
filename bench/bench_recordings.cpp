/*
 * Builds the benchmarks' input from the frame index alone, with no random source, so equal counts
 * give equal recordings. The recording wraps the frame list, putting one fixed timestamp before
 * each frame.
 */
#include "bench_recordings.h"

namespace morvik::bench {

std::vector<testing::Bytes> MixedSatelliteFrames(std::int64_t frameCount) {
  using namespace morvik::testing;
  std::vector<Bytes> frames;
  frames.reserve(static_cast<std::size_t>(frameCount));
  const Bytes payload(192, 0x5A);
  const Bytes header = HeaderFragment(0x0A1F, 192, 192 * 40, {1, 2, 3, 4, 5, 6, 7, 8}, "img/x.jpg");
  for (std::int64_t i = 0; i < frameCount; ++i) {
    // Of every 20 frames 18 are telemetry, one is a beacon and one a fragment; at 13, 413 and so
    // on the header takes the fragment's place.
    if (i % 20 == 7) {
      frames.push_back(BeaconFrame("Morvik-1 de QX9ZZ bat=8.12V T=21.5C\r"));
    } else if (i % 20 == 13) {
      frames.push_back(i % 400 == 13 ? header
                                     : FragmentFrame(0x0A1F, static_cast<int>(i % 40), payload));
    } else {
      TelemetryFrame frame;
      for (int c = 0; c < 40; ++c) frame.Raw(c, (i * 7 + c * 13) % 30000);
      frame.Raw(22, static_cast<std::int64_t>(i % 2000) - 1000).Raw(23, 700);
      frames.push_back(frame.Ax25());
    }
  }
  return frames;
}

testing::Bytes MixedKissRecording(std::int64_t frameCount) {
  testing::KissRecording recording;
  for (const testing::Bytes& frame : MixedSatelliteFrames(frameCount)) {
    recording.Timestamp("2026-03-14 10:21:07.250");
    recording.Frame(frame);
  }
  return recording.Data();
}

}  // namespace morvik::bench
