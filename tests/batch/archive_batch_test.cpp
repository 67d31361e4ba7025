// The archive through morvik-batch: three stations' recordings of the sample pass imported, then
// the pass opened shows each frame once with every station that heard it; a full disk during an
// import keeps what the archive held and says so.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/reception_time.h"
#include "archive/satellite_frames.h"
#include "decoding/timestamp_frame.h"
#include "input/kiss_file_reader.h"
#include "support/frame_builder.h"
#include "support/full_disk.h"
#include "support/process.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using nlohmann::json;

// The satellite's frames of a capture with the time of the stamp before each.
struct CapturedFrame {
  ReceptionTime time;
  Bytes ax25;
};

class SatelliteFramesOf final : public FrameSink {
 public:
  void TakeFrame(const ReceivedFrame& frame) override {
    if (IsTimestampFrame(frame.bytes)) {
      time_ = StampReceptionTime(frame.bytes);
      return;
    }
    const auto ax25 = SatelliteAx25OfKiss(frame.bytes);
    if (!ax25.empty() && time_) frames.push_back({*time_, Bytes(ax25.begin(), ax25.end())});
  }
  std::vector<CapturedFrame> frames;

 private:
  std::optional<ReceptionTime> time_;
};

std::vector<CapturedFrame> FramesOfSamplePass() {
  SatelliteFramesOf sink;
  QuietProgress progress;
  EXPECT_TRUE(ReadKissFile(ExamplesDir() + "/pass.kss", sink, progress).empty());
  return sink.frames;
}

// "YYYY-MM-DD HH:MM:SS.mmm", as a TNC stamps a frame.
std::string StampText(std::int64_t milliseconds) {
  std::string text = IsoReceptionTime(milliseconds);
  text[10] = ' ';
  text.pop_back();
  return text;
}

json StateAfter(const std::string& home, std::vector<std::string> actions, int status = 0) {
  std::vector<std::string> line{"--home", home};
  line.insert(line.end(), actions.begin(), actions.end());
  line.insert(line.end(), {";", "state"});
  const ProcessResult run = RunBatch(line);
  EXPECT_EQ(run.exitCode, status) << run.err;
  return json::parse(run.out);
}

// The done-when of the archive: the sample pass as QX0TST heard it, a friend's capture of it
// (OK2XYZ: some frames missing, others stamped 0.8 s later) and the SatNOGS database's frames
// of it (observer DL1ABC, whole seconds, 1 s later) are one pass in which each frame is once, with
// every station that heard it, the earliest first.
TEST(ArchiveBatch, ThreeStationsOfOnePassAreEachFrameOnceWithAllItsStations) {
  TempDir dir;
  const auto frames = FramesOfSamplePass();
  ASSERT_EQ(frames.size(), 355u);
  KissRecording friendsCapture;
  std::string results;
  std::set<std::size_t> missed;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::int64_t at = frames[i].time.milliseconds;
    if (i % 5 == 4) {
      missed.insert(i);
    } else {
      friendsCapture.Timestamp(StampText(i % 3 == 0 ? at + 800 : at)).Frame(frames[i].ax25);
    }
    std::string second = IsoReceptionTime(at / 1000 * 1000 + 1000).substr(0, 19) + "Z";
    if (!results.empty()) results += ",\n";
    results += R"({"frame": ")" + HexText(frames[i].ax25) + R"(", "timestamp": ")" + second +
               R"(", "observer": "DL1ABC", "station_id": 42, "app_source": "network"})";
  }
  friendsCapture.WriteTo(dir.File("ok2xyz.kss"));
  WriteFile(dir.File("satnogs.json"),
            R"({"next": null, "previous": null, "results": [)" + results + "]}");

  const std::string home = dir.File("home");
  const json imported = StateAfter(
      home, {"station", "QX0TST", "49.73145", "-8.95564", ";", "import",
             ExamplesDir() + "/pass.kss", ";", "import-as", "OK2XYZ", dir.File("ok2xyz.kss"), ";",
             "import", dir.File("satnogs.json"), ";", "passes"});
  EXPECT_EQ(imported["Archive"]["Frames"], 355);
  EXPECT_EQ(imported["Archive"]["Receptions"], 355 * 3 - static_cast<int>(missed.size()));
  EXPECT_EQ(imported["Archive"]["Stations"], 3);
  ASSERT_EQ(imported["Archive"]["Passes"].size(), 1u);
  EXPECT_EQ(imported["Archive"]["Passes"][0],
            json::parse(R"({"Start": "2026-03-14T10:21:00.000Z", "End": "2026-03-14T10:30:58.498Z",
                            "Frames": 355, "Records": 300,
                            "Stations": ["DL1ABC", "OK2XYZ", "QX0TST"]})"));
  for (const json& message : imported["Messages"]) EXPECT_EQ(message["Icon"], "information");

  // A later program opens the pass.
  const json state = StateAfter(home, {"open-pass", "1"});
  ASSERT_EQ(state["RecordCount"], 300);
  const json loaded = StateAfter(dir.File("reference"), {"open-kiss", ExamplesDir() + "/pass.kss"});
  std::size_t satellite = 0;  // the frame of the pass that record r is
  for (std::size_t r = 0; r < 300; ++r) {
    const json& record = state["Records"][r];
    EXPECT_EQ(record["Values"], loaded["Records"][r]["Values"]) << r;
    EXPECT_EQ(record["Timestamp"], loaded["Records"][r]["Timestamp"]) << r;
    // Records are the telemetry frames of the pass.
    while (!(frames[satellite].ax25.size() > 18 && frames[satellite].ax25[16] == 0xFF &&
             frames[satellite].ax25[17] == 0xFF && frames[satellite].ax25[18] == 0xF0))
      ++satellite;
    const std::int64_t at = frames[satellite].time.milliseconds;
    std::vector<json> expected{{{"Station", "QX0TST"},
                                {"Time", IsoReceptionTime(at)},
                                {"Source", ExamplesDir() + "/pass.kss"}}};
    const json friends = {{"Station", "OK2XYZ"},
                          {"Time", IsoReceptionTime(satellite % 3 == 0 ? at + 800 : at)},
                          {"Source", dir.File("ok2xyz.kss")}};
    const json network = {{"Station", "DL1ABC"},
                          {"Time", IsoReceptionTime(at / 1000 * 1000 + 1000)},
                          {"Source", dir.File("satnogs.json")}};
    if (!missed.contains(satellite)) expected.push_back(friends);
    expected.push_back(network);
    // The earliest first; at the same millisecond by the station's name.
    std::stable_sort(expected.begin(), expected.end(), [](const json& a, const json& b) {
      return std::pair(a["Time"].get<std::string>(), a["Station"].get<std::string>()) <
             std::pair(b["Time"].get<std::string>(), b["Station"].get<std::string>());
    });
    EXPECT_EQ(record["HeardBy"], json(expected)) << "record " << r + 1;
    ++satellite;
  }
}

// A full disk during an import: the box says so, the archive keeps everything it held, and the
// import completes once there is room.
TEST(ArchiveBatch, AFullDiskDuringAnImportKeepsWhatTheArchiveHeld) {
  TempDir dir;
  const std::string home = dir.File("home");
  const json first = StateAfter(home, {"import", ExamplesDir() + "/pass.kss"});
  ASSERT_EQ(first["Archive"]["Frames"], 355);
  KissRecording year;
  for (int i = 0; i < 20'000; ++i) {
    year.Timestamp(StampText(1'773'570'000'000 + i * 3'000LL))
        .Frame(TelemetryFrame().Raw(6, i).Raw(7, i / 256).Ax25());
  }
  year.WriteTo(dir.File("year.kss"));
  {
    // morvik-batch inherits the limit: the archive cannot grow by more than a few pages.
    const std::uintmax_t size = std::filesystem::file_size(home + "/archive.sqlite");
    FullDiskAfter full(size + 200'000);
    const ProcessResult run =
        RunBatch({"--home", home, "import", dir.File("year.kss"), ";", "state"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Import: " + dir.File("year.kss") +
                           " (KISS capture, heard by local): 20000 frames of Morvik-1 read; 0 "
                           "new frames and 0 new receptions added; the archive archive.sqlite "
                           "cannot be written: the disk is full; everything archived before is "
                           "kept; importing the file again completes it"),
              std::string::npos)
        << run.err;
  }
  const json after = StateAfter(home, {"open-archive"});
  EXPECT_EQ(after["Archive"]["Frames"], 355);
  EXPECT_EQ(after["RecordCount"], 300);
  const json again = StateAfter(home, {"import", dir.File("year.kss")});
  EXPECT_EQ(again["Archive"]["Frames"], 355 + 20'000);
}

}  // namespace
}  // namespace morvik::testing
