// The live link: frames per second from a TNC on TCP into the session, each kept in the capture
// file on the disk before the next, the cost of taking one frame into a session that holds a
// year of records (the record view, the chart of the chosen channel and the bottom row follow it),
// and opening a day's capture of 2 GB, which looks at its ends only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <semaphore>

#include "app/session.h"
#include "bench_recordings.h"
#include "link/capture_file.h"
#include "support/scripted_server.h"

namespace morvik::bench {
namespace {

using namespace std::chrono_literals;

testing::Bytes KissStream(const std::vector<testing::Bytes>& frames) {
  testing::KissRecording stream;
  for (const testing::Bytes& frame : frames) stream.Frame(frame);
  return stream.Data();
}

std::string Url(const testing::ScriptedServer& server) {
  return "kiss-tcp://127.0.0.1:" + std::to_string(server.Port());
}

void BM_FramesThroughTheLinkIntoTheSession(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const testing::Bytes stream = KissStream(MixedSatelliteFrames(count));
  for (auto _ : state) {
    QuietSeams quiet;
    testing::TempDir home;
    Session session(quiet.seams, ProgramPaths{home.Path()}, '.');
    session.StartUp();
    testing::ScriptedServer server(
        {[&](const testing::ServerConnection& connection) { connection.Send(stream); }});
    session.ConnectLink(Url(server));
    if (!session.WaitForLinkFrames(count, 300s)) state.SkipWithError("the frames did not arrive");
    session.DisconnectLink();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FramesThroughTheLinkIntoTheSession)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// One frame at a time, as a pass brings them, into a session holding a year of records.
void BM_OneFrameIntoAYearOfRecords(benchmark::State& state) {
  QuietSeams quiet;
  testing::TempDir home;
  const std::string year = home.File("year.kss");
  {
    const testing::Bytes recording = MixedKissRecording(state.range(0));
    std::ofstream(year, std::ios::binary)
        .write(reinterpret_cast<const char*>(recording.data()),
               static_cast<std::streamsize>(recording.size()));
  }
  Session session(quiet.seams, ProgramPaths{home.Path()}, '.');
  session.StartUp();
  std::counting_semaphore<> asked(0);
  std::atomic<bool> done = false;
  const testing::Bytes frame = KissStream({testing::TelemetryFrame().Raw(6, 7).Ax25()});
  testing::ScriptedServer server({[&](const testing::ServerConnection& connection) {
    for (;;) {
      asked.acquire();
      if (done) return;
      connection.Send(frame);
    }
  }});
  session.ConnectLink(Url(server));
  session.LoadKissFiles({year});
  session.ChooseChannel(9);
  for (auto _ : state) {
    asked.release();
    session.WaitForLinkFrames(1, 10s);
  }
  state.counters["records"] = static_cast<double>(session.Stores().RecordCount());
  done = true;
  asked.release();
  session.DisconnectLink();
}
BENCHMARK(BM_OneFrameIntoAYearOfRecords)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50);

// A capture of 2 GB (its middle a hole of the file system) whose last frame is torn, and a file of
// 2 GB that is no capture, at the day's name: opening cuts the one's tail and passes the other
// over, in the same time as for a small file.
void BM_OpeningALargeDaysCapture(benchmark::State& state) {
  const bool capture = state.range(0) == 1;
  constexpr std::uintmax_t kSize = std::uintmax_t{2} << 30;
  testing::TempDir home;
  const std::string day = home.File("captures/2026-12-14.kss");
  std::filesystem::create_directories(home.File("captures"));
  const testing::Bytes frame = testing::KissRecording()
                                   .Timestamp("2026-12-14 10:00:00")
                                   .Frame(testing::Bytes(200, 0x41))
                                   .Data();
  const std::string pair(frame.begin(), frame.end());
  testing::WriteFile(day, capture ? pair : std::string());
  std::filesystem::resize_file(day, kSize);
  for (auto _ : state) {
    state.PauseTiming();
    if (capture) {
      std::ofstream(day, std::ios::binary | std::ios::app) << pair
                                                           << "\xC0\x09"
                                                              "2026-12-14 10";
    }
    std::filesystem::remove(home.File("captures/2026-12-14_2.kss"));
    state.ResumeTiming();
    DaysCapture opened = OpenDaysCapture(day);
    if (!opened.file || (opened.passedOver.has_value() == capture))
      state.SkipWithError("the file was not opened as it should be");
  }
}
BENCHMARK(BM_OpeningALargeDaysCapture)
    ->ArgName("capture")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace
}  // namespace morvik::bench
