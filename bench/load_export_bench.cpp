// "Open Kiss File" and "Write CSV File" of a whole recording, against the floor: reading the same
// input and writing a file as long as the export with no work at all, measured in turn in the same
// iterations. x_floor is the ratio of the two.
//
// The recordings are those of the Python peer's generator when MORVIK_PEER_RECORDINGS names a
// folder holding <frames>.kss (bench/peer-compare.sh makes them), else mixed recordings of the
// frame builder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/load_commands.h"
#include "app/session.h"
#include "app/session_state.h"
#include "bench_recordings.h"
#include "io/output_file.h"

namespace {

using namespace morvik;
using Clock = std::chrono::steady_clock;

std::string Recording(std::int64_t frames, const testing::TempDir& folder) {
  if (const char* peer = std::getenv("MORVIK_PEER_RECORDINGS")) {
    const std::string path = std::string(peer) + "/" + std::to_string(frames) + ".kss";
    if (std::filesystem::exists(path)) return path;
  }
  const testing::Bytes bytes = bench::MixedKissRecording(frames);
  const std::string path = folder.File(std::to_string(frames) + ".kss");
  testing::WriteFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return path;
}

// Reads the input in blocks and writes a file of the given length, as an export writes it (under
// a temporary name, then renamed): the least a load and an export must do.
double FloorSeconds(const std::string& input, std::uintmax_t outputBytes,
                    const std::string& output) {
  static std::vector<char> block(1 << 20, 'x');
  const auto start = Clock::now();
  if (std::FILE* file = std::fopen(input.c_str(), "rb")) {
    while (std::fread(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fclose(file);
  }
  OutputFile file(output);
  file.Open();
  for (std::uintmax_t written = 0; written < outputBytes; written += block.size()) {
    file.Write({block.data(), std::min<std::uintmax_t>(block.size(), outputBytes - written)});
  }
  file.Commit();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LoadAndCsvExport(benchmark::State& state) {
  testing::TempDir folder;
  const std::string input = Recording(state.range(0), folder);
  const std::string csv = input.substr(0, input.rfind('.')) + ".csv";
  const std::string floorOutput = folder.File("floor.csv");
  double workSeconds = 0;
  double floorSeconds = 0;
  for (auto _ : state) {
    bench::QuietSeams quiet;
    auto session = std::make_unique<Session>(quiet.seams, ProgramPaths{folder.Path()}, '.');
    session->StartUp();
    const auto start = Clock::now();
    session->LoadKissFiles({input});
    session->WriteCsvExport();
    const double work = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(work);
    workSeconds += work;
    session.reset();
    floorSeconds += FloorSeconds(input, std::filesystem::file_size(csv), floorOutput);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["input_MB"] = static_cast<double>(std::filesystem::file_size(input)) / 1e6;
  state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / 1e6;
  state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
  state.counters["x_floor"] = workSeconds / floorSeconds;
}
BENCHMARK(BM_LoadAndCsvExport)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
