// Writes the sample recordings of one pass of Morvik-1 over a ground station: a KISS capture, the
// SatNOGS export of the same frames, a Continuum signal-strength file, and the original files the
// satellite sent in fragments (to compare with what the decoder reassembles).
//
// usage: make-examples OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/frame_builder.h"
#include "text/time_text.h"

namespace {

using morvik::testing::Bytes;

constexpr std::int64_t kPassStart = 1773483660;  // 2026-03-14 10:21:00 UTC
constexpr int kTelemetryFrames = 300;
constexpr int kSecondsPerFrame = 2;
constexpr double kPi = 3.14159265358979323846;

// A fixed pseudo-random sequence, so that the samples are the same on every run.
class Noise {
 public:
  int Next(int spread) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
  }

 private:
  std::uint64_t state_ = 0x4D6F72766B31ull;
};

std::string TimeText(std::int64_t unixTime) {
  return morvik::UnixTimeToDate(static_cast<double>(unixTime)).value_or("");
}

void PutLe(Bytes& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 64 x 40 picture of the satellite against the sky, as a 24-bit Windows bitmap.
Bytes SatellitePicture() {
  constexpr int kWidth = 64;
  constexpr int kHeight = 40;
  constexpr int kRowBytes = kWidth * 3;
  Bytes bmp{'B', 'M'};
  PutLe(bmp, 54 + kRowBytes * kHeight, 4);
  PutLe(bmp, 0, 4);
  PutLe(bmp, 54, 4);
  PutLe(bmp, 40, 4);
  PutLe(bmp, kWidth, 4);
  PutLe(bmp, kHeight, 4);
  PutLe(bmp, 1, 2);
  PutLe(bmp, 24, 2);
  PutLe(bmp, 0, 4);
  PutLe(bmp, kRowBytes * kHeight, 4);
  PutLe(bmp, 2835, 4);
  PutLe(bmp, 2835, 4);
  PutLe(bmp, 0, 4);
  PutLe(bmp, 0, 4);
  for (int y = 0; y < kHeight; ++y) {  // bottom row first
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t r = static_cast<std::uint8_t>(10 + y);
      std::uint8_t g = static_cast<std::uint8_t>(20 + 2 * y);
      std::uint8_t b = static_cast<std::uint8_t>(60 + 4 * y);
      const bool body = x >= 26 && x < 38 && y >= 14 && y < 26;
      const bool panel = (x >= 6 && x < 24) || (x >= 40 && x < 58);
      if (body) {
        r = g = b = static_cast<std::uint8_t>(200 - 3 * ((x + y) % 4));
      } else if (panel && y >= 17 && y < 23) {
        r = 30;
        g = 40;
        b = static_cast<std::uint8_t>((x % 6 == 0) ? 90 : 150);
      } else if ((x * 7 + y * 13) % 97 == 0) {
        r = g = b = 255;  // a star
      }
      bmp.insert(bmp.end(), {b, g, r});
    }
  }
  return bmp;
}

Bytes BootLog() {
  return morvik::testing::BytesOf(
      "boot 17: reason 1 (watchdog)\n"
      "eps: battery 8.12 V, 3v3 ok, 5v ok\n"
      "adcs: magnetometer ok, gyro ok, wheels idle\n"
      "payload: 42 experiments, 1 failed\n");
}

morvik::testing::TelemetryFrame Telemetry(int i, std::int64_t unixTime, Noise& noise) {
  const double heading = 2.0 * i * kSecondsPerFrame * kPi / 180.0;  // turning 2 degrees a second
  morvik::testing::TelemetryFrame frame;
  frame.Raw(0, 266400 + i * kSecondsPerFrame)
      .Raw(1, unixTime)
      .Raw(2, 17)
      .Raw(3, 2)
      .Raw(4, 1)
      .Raw(5, 48000 + noise.Next(300))
      .Raw(6, 1200 + i)
      .Raw(7, 15)
      .Raw(8, 3)
      .Raw(9, 8120 + noise.Next(25) - i / 20)
      .Raw(10, 8150 + noise.Next(25) - i / 20)
      .Raw(11, 67 + noise.Next(5))
      .Raw(12, 827 + noise.Next(2))
      .Raw(13, 23 + noise.Next(2))
      .Raw(14, 856 + noise.Next(2))
      .Raw(15, 15 + noise.Next(2))
      .Raw(16, 2150 + 2 * i + noise.Next(20))
      .Raw(17, 1830 + i + noise.Next(15))
      .Raw(18, 3)
      .Raw(19, static_cast<std::int64_t>(16384 * 0.8 * std::cos(heading)))
      .Raw(20, static_cast<std::int64_t>(16384 * 0.8 * std::sin(heading)))
      .Raw(21, static_cast<std::int64_t>(16384 * 0.6))
      .Raw(22, static_cast<std::int64_t>(28000 * std::cos(heading)) + noise.Next(40))
      .Raw(23, static_cast<std::int64_t>(28000 * std::sin(heading)) + noise.Next(40))
      .Raw(24, 9000 + noise.Next(40))
      .Raw(25, noise.Next(3))
      .Raw(26, noise.Next(3))
      .Raw(27, 160 + noise.Next(3))
      .Raw(28, -21 + noise.Next(2))
      .Raw(29, noise.Next(20000))
      .Raw(30, noise.Next(20000))
      .Raw(31, 3225600 + noise.Next(20000))
      .Raw(32, 0)
      .Raw(33, 0)
      .Raw(34, 0)
      .Raw(35, 0)
      .Raw(36, 42)
      .Raw(37, 1)
      .Raw(38, 7)
      .Raw(39, 1);
  return frame;
}

struct SatelliteFrame {
  std::int64_t time;
  Bytes ax25;
};

std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-examples OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  using namespace morvik::testing;

  Noise noise;
  std::vector<SatelliteFrame> frames;
  const Bytes picture = SatellitePicture();
  const Bytes bootLog = BootLog();
  const auto pictureFrames = DownloadFrames(0x0A1F, "img/2026/pass_0314.bmp", picture, {5, 17});
  const auto logFrames = DownloadFrames(0x0B02, "log/boot.txt", bootLog);

  std::size_t nextPictureFrame = 0;
  std::size_t nextLogFrame = 0;
  for (int i = 0; i < kTelemetryFrames; ++i) {
    const std::int64_t t = kPassStart + i * kSecondsPerFrame;
    frames.push_back({t, Telemetry(i, t, noise).Ax25()});
    if (i % 25 == 10) {
      char text[96];
      std::snprintf(text, sizeof text, "Morvik-1 de QX9ZZ bat=%.2fV T=%.1fC up=%d\r",
                    8.12 - i / 2000.0, 21.5 + i / 50.0, 266400 + i * kSecondsPerFrame);
      frames.push_back({t + 1, BeaconFrame(text)});
    }
    if (i == 150)
      frames.push_back({t + 1, BeaconFrame("Morvik-1: Gr\xFC\xDF"
                                           "e an alle QTHs!\r")});
    // The picture comes down in the middle of the pass, the boot log after it.
    if (i >= 100 && nextPictureFrame < pictureFrames.size()) {
      frames.push_back({t + 1, pictureFrames[nextPictureFrame++]});
    } else if (i >= 200 && nextLogFrame < logFrames.size()) {
      frames.push_back({t + 1, logFrames[nextLogFrame++]});
    }
  }

  // The KISS capture: a timestamp frame before every frame, and two frames of another station.
  KissRecording kiss;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>((k * 137) % 1000));
    kiss.Timestamp(TimeText(frames[k].time) + millis);
    kiss.Frame(frames[k].ax25);
    if (k == 40 || k == 260) {
      Bytes other = Ax25Header("APRS", "DL1ABC", 0xE0, 0x61);
      const Bytes info = BytesOf("!5213.45N/01323.12E-Portable station");
      other.insert(other.end(), info.begin(), info.end());
      kiss.Timestamp(TimeText(frames[k].time + 1) + ".500");
      kiss.Frame(other);
    }
  }
  kiss.WriteTo(folder + "/pass.kss");

  // The SatNOGS export of the same frames, newest first as the network exports them.
  std::string satnogs;
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    satnogs += SatnogsLine(TimeText(it->time), it->ax25);
  }
  WriteFile(folder + "/pass_satnogs.csv", satnogs);

  // The receiver's signal level once a second, rising and falling with the elevation.
  std::string continuum;
  const int passSeconds = kTelemetryFrames * kSecondsPerFrame;
  for (int s = 0; s < passSeconds; ++s) {
    const double level = -121.0 + 24.0 * std::sin(kPi * s / passSeconds) + noise.Next(15) / 10.0;
    char line[64];
    std::snprintf(line, sizeof line, "%s;%.1f\r\n", TimeText(kPassStart + s).c_str(), level);
    continuum += line;
  }
  WriteFile(folder + "/pass_continuum.csv", continuum);

  WriteFile(folder + "/pass_0314.bmp", AsText(picture));
  WriteFile(folder + "/boot.txt", AsText(bootLog));
  return 0;
}
