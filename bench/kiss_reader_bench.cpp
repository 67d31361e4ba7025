// Decoding throughput of "Open Kiss File" over a whole recording (records, telemetry dump, beacon
// log, fragments and the loaded state at the end), next to a plain scan of the same bytes for
// FEND, the least any reader must do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/load_commands.h"
#include "bench_recordings.h"
#include "support/test_session.h"

namespace {

using namespace morvik;

std::int64_t CountFends(const testing::Bytes& bytes) {
  std::int64_t count = 0;
  for (const std::uint8_t byte : bytes) count += byte == 0xC0;
  return count;
}

double ScanBytesPerSecond(const testing::Bytes& bytes) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(CountFends(bytes));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return static_cast<double>(bytes.size()) / best;
}

void BM_ReadKissFile(benchmark::State& state) {
  const testing::Bytes recording = bench::MixedKissRecording(state.range(0));
  testing::TempDir folder;
  const std::string path = folder.File("recording.kss");
  testing::WriteFile(
      path, std::string_view(reinterpret_cast<const char*>(recording.data()), recording.size()));
  double readSeconds = 0;
  for (auto _ : state) {
    bench::QuietSeams quiet;
    auto session = std::make_unique<SessionState>(ProgramPaths{folder.Path()}, '.');
    const auto start = std::chrono::steady_clock::now();
    LoadKissFiles({path}, *session, quiet.seams);
    readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(session->decoder.Records().RecordCount());
    state.PauseTiming();
    session.reset();  // freeing the records is not reading
    state.ResumeTiming();
  }
  const double bytes = static_cast<double>(recording.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  const double decodeRate = bytes * static_cast<double>(state.iterations()) / readSeconds;
  const double scanRate = ScanBytesPerSecond(recording);
  state.counters["input_MB"] = bytes / 1e6;
  state.counters["decode_MB/s"] = decodeRate / 1e6;
  state.counters["fend_scan_MB/s"] = scanRate / 1e6;
  state.counters["scan/decode"] = scanRate / decodeRate;
}
BENCHMARK(BM_ReadKissFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// "Open Kiss File" again with the same recording in a session that has loaded it before: the
// memory of the records is already there, so this is the decoder's own speed without the first
// touch of new memory.
void BM_OpenKissFileAgain(benchmark::State& state) {
  const testing::Bytes recording = bench::MixedKissRecording(state.range(0));
  testing::TempDir folder;
  const std::string path = folder.File("recording.kss");
  testing::WriteFile(
      path, std::string_view(reinterpret_cast<const char*>(recording.data()), recording.size()));
  bench::QuietSeams quiet;
  auto session = std::make_unique<SessionState>(ProgramPaths{folder.Path()}, '.');
  LoadKissFiles({path}, *session, quiet.seams);
  for (auto _ : state) {
    LoadKissFiles({path}, *session, quiet.seams);
    benchmark::DoNotOptimize(session->decoder.Records().RecordCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(recording.size()) * state.iterations());
}
BENCHMARK(BM_OpenKissFileAgain)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_FendScan(benchmark::State& state) {
  const testing::Bytes recording = bench::MixedKissRecording(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(CountFends(recording));
  state.SetBytesProcessed(static_cast<std::int64_t>(recording.size()) * state.iterations());
}
BENCHMARK(BM_FendScan)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
