// Writes a long recording for scale measurements: FRAMES frames of the satellite (mostly
// telemetry, with beacons and the fragments of many file downloads), as a KISS capture with a
// timestamp frame before every frame and as the SatNOGS export of the same frames; optionally a
// Continuum file with a signal level in the second of every frame.
//
// usage: make-recording FRAMES OUTPUT.kss OUTPUT.csv [CONTINUUM.csv]
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "support/frame_builder.h"
#include "text/time_text.h"

namespace {

using morvik::testing::Bytes;

constexpr std::int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr int kFragmentsPerFile = 40;

std::string TimeText(std::int64_t unixTime) {
  return morvik::UnixTimeToDate(static_cast<double>(unixTime)).value_or("");
}

Bytes FrameNumber(std::int64_t i) {
  using namespace morvik::testing;
  if (i % 20 == 7) return BeaconFrame("Morvik-1 de QX9ZZ bat=8.12V T=21.5C\r");
  if (i % 20 == 13) {
    const std::int64_t fragment = i / 20;
    const auto fileId = static_cast<std::uint16_t>(fragment / (kFragmentsPerFile + 1) % 65536);
    const int number = static_cast<int>(fragment % (kFragmentsPerFile + 1));
    if (number == kFragmentsPerFile) {
      return HeaderFragment(fileId, 192, 192 * kFragmentsPerFile, {1, 2, 3, 4, 5, 6, 7, 8},
                            "img/pass_" + std::to_string(fileId) + ".jpg");
    }
    return FragmentFrame(fileId, number, Bytes(192, static_cast<std::uint8_t>(number)));
  }
  TelemetryFrame frame;
  frame.Raw(0, 1000 + i).Raw(1, kStart + i * 30).Raw(9, 8000 + i % 200).Raw(16, 2000 + i % 500);
  frame.Raw(22, static_cast<std::int64_t>(i % 4000) - 2000).Raw(23, 1500).Raw(24, 900);
  return frame.Ax25();
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t frames = 0;
  if ((argc != 4 && argc != 5) ||
      std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), frames).ec != std::errc()) {
    std::fprintf(stderr, "usage: make-recording FRAMES OUTPUT.kss OUTPUT.csv [CONTINUUM.csv]\n");
    return 2;
  }
  std::ofstream kiss(argv[2], std::ios::binary);
  for (std::int64_t i = 0; i < frames; ++i) {
    const Bytes frame = FrameNumber(i);
    const std::string time = TimeText(kStart + i * 30);
    morvik::testing::KissRecording recording;
    recording.Timestamp(time + ".000").Frame(frame);
    kiss.write(reinterpret_cast<const char*>(recording.Data().data()),
               static_cast<std::streamsize>(recording.Data().size()));
  }
  // The export lists the newest frame first.
  std::ofstream csv(argv[3], std::ios::binary);
  for (std::int64_t i = frames - 1; i >= 0; --i) {
    const std::string line =
        morvik::testing::SatnogsLine(TimeText(kStart + i * 30), FrameNumber(i));
    csv.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  if (argc == 5) {
    // Levels of a pass: weak at the horizons, strongest in the middle.
    std::ofstream continuum(argv[4], std::ios::binary);
    for (std::int64_t i = 0; i < frames; ++i) {
      const std::string line =
          TimeText(kStart + i * 30) + ";" +
          std::to_string(-125 + static_cast<int>(i % 40 < 20 ? i % 40 : 40 - i % 40)) + "\r\n";
      continuum.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    if (!continuum) return 1;
  }
  return kiss && csv ? 0 : 1;
}
