// The SatNOGS reader over an export of a whole recording, in frames per second, next to the KISS
// reader decoding the same frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/load_commands.h"
#include "bench_recordings.h"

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

// The load command reading one file of the recording, in a fresh session each time.
template <auto Load>
void LoadFile(benchmark::State& state, const std::string& name, const std::string& content) {
  testing::TempDir folder;
  const std::string path = folder.File(name);
  testing::WriteFile(path, content);
  for (auto _ : state) {
    bench::QuietSeams quiet;
    auto session = std::make_unique<SessionState>(ProgramPaths{folder.Path()}, '.');
    Load({path}, *session, quiet.seams);
    benchmark::DoNotOptimize(session->decoder.Records().RecordCount());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
  state.counters["frames"] = static_cast<double>(state.range(0));
  state.counters["file_MB"] = static_cast<double>(content.size()) / 1e6;
}

void BM_LoadSatnogsFile(benchmark::State& state) {
  LoadFile<LoadSatnogsFiles>(state, "export.csv", MixedSatnogsExport(state.range(0)));
}
BENCHMARK(BM_LoadSatnogsFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_LoadKissFile(benchmark::State& state) {
  const auto recording = bench::MixedKissRecording(state.range(0));
  LoadFile<LoadKissFiles>(state, "recording.kss", std::string(recording.begin(), recording.end()));
}
BENCHMARK(BM_LoadKissFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
