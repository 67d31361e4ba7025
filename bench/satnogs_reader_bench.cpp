// The SatNOGS reader over an export of a whole recording, in frames per second, next to the KISS
// reader decoding the same frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_recordings.h"
#include "input/kiss_file_reader.h"
#include "input/load_commands.h"

namespace {

using namespace morvik;

// Every frame of MixedKissRecording as a line of an export, newest first.
std::string MixedSatnogsExport(std::int64_t frameCount) {
  const auto frames = bench::MixedSatelliteFrames(frameCount);
  std::string text;
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    text += testing::SatnogsLine("2026-03-14 10:21:07", *it);
  }
  return text;
}

void BM_LoadSatnogsFile(benchmark::State& state) {
  const std::int64_t frames = state.range(0);
  testing::TempDir folder;
  const std::string path = folder.File("export.csv");
  testing::WriteFile(path, MixedSatnogsExport(frames));
  for (auto _ : state) {
    bench::QuietSeams quiet;
    auto session = std::make_unique<SessionState>();
    session->paths.programFolder = folder.Path();
    quiet.dialogs.Choose({path});
    LoadSatnogsFiles(*session, quiet.seams);
    benchmark::DoNotOptimize(session->records.RecordCount());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(frames * state.iterations());
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoadSatnogsFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_LoadKissFile(benchmark::State& state) {
  const std::int64_t frames = state.range(0);
  testing::TempDir folder;
  const std::string path = folder.File("recording.kss");
  const auto recording = bench::MixedKissRecording(frames);
  testing::WriteFile(
      path, std::string_view(reinterpret_cast<const char*>(recording.data()), recording.size()));
  for (auto _ : state) {
    bench::QuietSeams quiet;
    auto session = std::make_unique<SessionState>();
    session->paths.programFolder = folder.Path();
    quiet.dialogs.Choose({path});
    LoadKissFiles(*session, quiet.seams);
    benchmark::DoNotOptimize(session->records.RecordCount());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(frames * state.iterations());
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoadKissFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
